SELECT 1
GO
SELECT 'x
GO
y'
  go  

GO

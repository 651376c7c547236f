/* /* */ ' */ SELECT 'a
GO
b'
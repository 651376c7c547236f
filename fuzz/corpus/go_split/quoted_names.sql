SELECT [a]]
GO
], "b""GO"
-- don't
GO
Z
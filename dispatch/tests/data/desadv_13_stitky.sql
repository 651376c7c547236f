-- label row of a package
SELECT convert(nvarchar(MAX), (RIGHT(('000000000'+hvw_ExtStitkyObalu.CisloBaliku),9)))
FROM hvw_ExtStitkyObalu 
WHERE 1=1 AND hvw_ExtStitkyObalu.ID=(SELECT TOP 1 so.ID
FROM hvw_ExtStitkyObalu so
INNER JOIN hvw_ExtTabObalyPZ o on o.ID = so.IDExtTabObalyPZ
INNER JOIN TabPohybyZbozi pz on pz.id=o.IDPohybyZbozi
WHERE pz.IDDoklad = 500 AND so.CisloBaliku = 101)

-- Doplnění externích hlášek$HLASKY$
/* Doplnění externích hlášek */
WITH IMP (GUID, Jazyk, Hlaska, Skupina) AS ( 
 SELECT 
CAST(CAST(N'B24F7317-2850-4E23-84C2-23759E2104BD' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 1040 AS Jazyk
, N'Nový ''záznam'' 100%' AS Hlaska
, N'Viriza Zoda' AS Skupina 
UNION SELECT 
CAST(CAST(N'E72DC09D-A06D-4712-B44E-40F8D4023DD9' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 1040 AS Jazyk
, N'Oprava' AS Hlaska
, N'Viriza Zoda' AS Skupina 
UNION SELECT 
CAST(CAST(N'69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 1040 AS Jazyk
, N'Zrušit */ /*' AS Hlaska
, N'Viriza Zoda' AS Skupina) 
 MERGE INTO TabExtHlasky AS TRG
 USING IMP AS SRC
 ON TRG.guid = SRC.GUID and TRG.Jazyk = SRC.Jazyk
 WHEN MATCHED 
	THEN UPDATE SET Hlaska = SRC.hlaska, Skupina = SRC.Skupina
 WHEN NOT MATCHED 
	THEN INSERT (GUID, Jazyk, Hlaska, Skupina)
	VALUES (SRC.GUID, SRC.Jazyk, SRC.Hlaska, SRC.Skupina );



-- *** Definované přehledy a jejich akce ***$INFO$
/* Definované přehledy a jejich akce */

-- Obaly 'A' 100%$VIEW$
/* Obaly 'A' 100% */
DECLARE @NazevSys NVARCHAR(36), @Skupina NVARCHAR(30),
@Cislo INT, @GUID BINARY(16), @BlobTab NVARCHAR(128), @Poradi INT,
@DatPorizeni DATETIME, @Autor NVARCHAR(128), @JeToDBView BIT,
@IDPredek INT, @NazevSysPredek NVARCHAR(255), @Soudek NVARCHAR(255)
SET @NazevSys = N'hvw_ExtObal'
SET @Skupina = N'Lessar EDI ''DESADV'' 100%'
SET @BlobTab = N'ExtObal'
SET @JeToDBView = 1
BEGIN TRANSACTION
IF OBJECT_ID(N'dbo.' + @NazevSys,'V') IS NOT NULL
BEGIN
DECLARE @Skript NVARCHAR(1000)
SET @Skript = N'DROP VIEW dbo.' + QUOTENAME(@NazevSys)
EXEC(@Skript)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
SELECT @Cislo=Cislo FROM TabObecnyPrehled WHERE NazevSys=@NazevSys
IF @@ROWCOUNT=0
BEGIN
EXEC @Cislo = dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,9999999,'',1,1
IF @Cislo <= 0 OR @Cislo > 9999999
BEGIN
RAISERROR(N'%s', 16, 1, N'Čísla přehledů byla vyčerpána!')
GOTO CHYBAROLLBACK
END
INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)
VALUES(@Cislo,'','',@NazevSys,@DatPorizeni,@Autor)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
UPDATE TabObecnyPrehled SET
Pomocnicek=N'Pomocníček',
Nazev=N'Obaly ''A'' 100%',
BlobTableName=@BlobTab,
Skupina=@Skupina,
DefView=N'SELECT * FROM ExtObal WHERE Nazev<>''''',
DefAttrs=N'ID<01><01><01>0<01><01>0<01>0<01>1<01>0<01>1<01>1<01><01><01>0<01>0<01>0<01>0<01>0<01>0<01>0<01><01><01>0<01>0
Nazev<01>Název ''obalu''<01>Název<01>20<01><01>1<01>0<01>1<01>1<01>0<01>0<01><01><01>0<01>1<01>0<01>0<01>0<01>0<01>0<01><01><01>0<01>0
Mnozstvi<01>Množství<01><01>0<01>0.00<01>1<01>1<01>1<01>2<01>0<01>0<01><01><01>0<01>2<01>1<01>0<01>1<01>0<01>1<01><01>Počet<02>kusů<01>0<01>0
IDSklad<01><01><01>0<01><01>0<01>0<01>1<01>0<01>0<01>1<01><01>TabStrom.Cislo<01>1<01>0<01>0<01>0<01>0<01>0<01>0<01><01><01>0<01>0
Stav<01>E72DC09D-A06D-4712-B44E-40F8D4023DD9<01><01>0<01><01>0<01>0<01>1<01>0<01>0<01>0<01>0=Nový<02>1=Hotový<01><01>0<01>0<01>0<01>1<01>0<01>1<01>0<01>Stavy<01><01>0<01>0',
DatZmeny=@DatPorizeni,
Zmenil=@Autor,
Systemovy=1,
JeToDBView=@JeToDBView
WHERE NazevSys=@NazevSys
IF @@ERROR<>0 GOTO CHYBAROLLBACK
IF @JeToDBView = 1
BEGIN
EXEC(N'CREATE VIEW dbo.hvw_ExtObal AS SELECT * FROM ExtObal WHERE Nazev<>''''')
IF @@ERROR<>0 GOTO CHYBAROLLBACK
EXEC(N'GRANT ALL ON dbo.hvw_ExtObal TO PUBLIC')
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
SET @Cislo = @Cislo + 100000
SET @NazevSysPredek = NULL
SET @Soudek = N'Obaly'
SET @Poradi = 1
SET @IDPredek = NULL
IF @NazevSysPredek IS NOT NULL
BEGIN
SELECT @IDPredek = ID FROM TabSoudky
WHERE Soudek=@Soudek AND BrowseID=@NazevSysPredek AND Systemovy = 1
END
IF EXISTS(SELECT*FROM TabSoudky
WHERE BrowseID = @NazevSys AND Systemovy = 1)
UPDATE TabSoudky SET
Soudek=@Soudek,
Skupina=@Skupina,
IDPredek=@IDPredek,
Poradi=@Poradi
WHERE BrowseID = @NazevSys AND Systemovy = 1
ELSE
INSERT TabSoudky(Skupina,Soudek,BrowseID,Poradi,DatPorizeni,Autor,Systemovy,IDPredek)
VALUES(@Skupina,@Soudek,@NazevSys,@Poradi,@DatPorizeni,@Autor,1,@IDPredek)
IF @@ERROR<>0 GOTO CHYBAROLLBACK

SET @GUID = CAST(CAST(N'{A1000000-0000-0000-0000-000000000003}' AS uniqueidentifier) AS BINARY(16))
IF EXISTS(SELECT*FROM TabExtKom WHERE GUID=@GUID)
UPDATE TabExtKom SET
Typ=3,
IdBrowse=@Cislo,
Popis=N'69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C',
UP=N'Lessar.Plugin',
ParamHe=0,
HotKey=ISNULL(46,HotKey),
Skupina=N'Lessar EDI ''DESADV'' 100%',
NazevPodmenu=N'Editace',
PoradiVPodmenu=1,
Napoveda=N'',
VerejnaAkce=1,
DatZmeny=@DatPorizeni,
Zmenil=@Autor
WHERE GUID=@GUID
ELSE
INSERT TabExtKom(GUID,Typ,IdBrowse,Popis,UP,ParamHe,HotKey,Skupina,NazevPodmenu,PoradiVPodmenu,Napoveda,VerejnaAkce,Parametry,DatPorizeni,Autor)
VALUES(@GUID,3,@Cislo,N'69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C',N'Lessar.Plugin',0,ISNULL(46,0),N'Lessar EDI ''DESADV'' 100%',N'Editace',1,N'',1,N'',@DatPorizeni,@Autor)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
SET @GUID = CAST(CAST(N'{A1000000-0000-0000-0000-000000000001}' AS uniqueidentifier) AS BINARY(16))
IF EXISTS(SELECT*FROM TabExtKom WHERE GUID=@GUID)
UPDATE TabExtKom SET
Typ=3,
IdBrowse=@Cislo,
Popis=N'Tisk ''štítků'' 50%',
UP=N'Lessar.Plugin',
ParamHe=0,
HotKey=ISNULL(NULL,HotKey),
Skupina=N'Lessar EDI ''DESADV'' 100%',
NazevPodmenu=N'Tisky',
PoradiVPodmenu=2,
Napoveda=N'',
VerejnaAkce=1,
DatZmeny=@DatPorizeni,
Zmenil=@Autor
WHERE GUID=@GUID
ELSE
INSERT TabExtKom(GUID,Typ,IdBrowse,Popis,UP,ParamHe,HotKey,Skupina,NazevPodmenu,PoradiVPodmenu,Napoveda,VerejnaAkce,Parametry,DatPorizeni,Autor)
VALUES(@GUID,3,@Cislo,N'Tisk ''štítků'' 50%',N'Lessar.Plugin',0,ISNULL(NULL,0),N'Lessar EDI ''DESADV'' 100%',N'Tisky',2,N'',1,N'P=''1''',@DatPorizeni,@Autor)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
SET @GUID = CAST(CAST(N'{A1000000-0000-0000-0000-000000000002}' AS uniqueidentifier) AS BINARY(16))
IF EXISTS(SELECT*FROM TabExtKom WHERE GUID=@GUID)
UPDATE TabExtKom SET
Typ=3,
IdBrowse=@Cislo,
Popis=N'-Spustit',
UP=N'Lessar.Plugin',
ParamHe=0,
HotKey=ISNULL(113,HotKey),
Skupina=N'Lessar EDI ''DESADV'' 100%',
NazevPodmenu=N'',
PoradiVPodmenu=3,
Napoveda=N'Nápověda */ s apostrofem '' a 100%',
VerejnaAkce=0,
DatZmeny=@DatPorizeni,
Zmenil=@Autor
,Parametry=N'X''Y'
WHERE GUID=@GUID
ELSE
INSERT TabExtKom(GUID,Typ,IdBrowse,Popis,UP,ParamHe,HotKey,Skupina,NazevPodmenu,PoradiVPodmenu,Napoveda,VerejnaAkce,Parametry,DatPorizeni,Autor)
VALUES(@GUID,3,@Cislo,N'-Spustit',N'Lessar.Plugin',0,ISNULL(113,0),N'Lessar EDI ''DESADV'' 100%',N'',3,N'Nápověda */ s apostrofem '' a 100%',0,N'X''Y',@DatPorizeni,@Autor)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- Detail */ obalu$VIEW$
/* Detail * / obalu */
DECLARE @NazevSys NVARCHAR(36), @Skupina NVARCHAR(30),
@Cislo INT, @GUID BINARY(16), @BlobTab NVARCHAR(128), @Poradi INT,
@DatPorizeni DATETIME, @Autor NVARCHAR(128), @JeToDBView BIT,
@IDPredek INT, @NazevSysPredek NVARCHAR(255), @Soudek NVARCHAR(255)
SET @NazevSys = N'hvw_ExtObalDetail'
SET @Skupina = N'Lessar EDI ''DESADV'' 100%'
SET @BlobTab = N''
SET @JeToDBView = 0
BEGIN TRANSACTION
IF OBJECT_ID(N'dbo.' + @NazevSys,'V') IS NOT NULL
BEGIN
DECLARE @Skript NVARCHAR(1000)
SET @Skript = N'DROP VIEW dbo.' + QUOTENAME(@NazevSys)
EXEC(@Skript)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
SELECT @Cislo=Cislo FROM TabObecnyPrehled WHERE NazevSys=@NazevSys
IF @@ROWCOUNT=0
BEGIN
EXEC @Cislo = dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,9999999,'',1,1
IF @Cislo <= 0 OR @Cislo > 9999999
BEGIN
RAISERROR(N'%s', 16, 1, N'Čísla přehledů byla vyčerpána!')
GOTO CHYBAROLLBACK
END
INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)
VALUES(@Cislo,'','',@NazevSys,@DatPorizeni,@Autor)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
UPDATE TabObecnyPrehled SET
Pomocnicek=NULL,
Nazev=N'Detail */ obalu',
BlobTableName=@BlobTab,
Skupina=@Skupina,
DefView=N'SELECT * FROM ExtObal',
DefAttrs=N'ID<01><01><01>0<01><01>0<01>0<01>1<01>0<01>1<01>1<01><01><01>0<01>0<01>0<01>0<01>0<01>0<01>0<01><01><01>0<01>0
Nazev<01>Název ''obalu''<01>Název<01>20<01><01>1<01>0<01>1<01>0<01>0<01>0<01><01><01>0<01>0<01>0<01>0<01>0<01>0<01>0<01><01><01>0<01>0
Mnozstvi<01>Množství<01><01>0<01>0.00<01>0<01>1<01>1<01>0<01>0<01>0<01><01><01>0<01>0<01>0<01>0<01>1<01>0<01>1<01><01>Počet<02>kusů<01>0<01>0
IDSklad<01><01><01>0<01><01>0<01>0<01>1<01>0<01>0<01>1<01><01>TabStrom.Cislo<01>0<01>0<01>0<01>0<01>0<01>0<01>0<01><01><01>0<01>0
Stav<01>E72DC09D-A06D-4712-B44E-40F8D4023DD9<01><01>0<01><01>1<01>0<01>1<01>1<01>0<01>0<01>0=Nový<02>1=Hotový<01><01>0<01>0<01>0<01>1<01>0<01>1<01>0<01>Stavy<01><01>0<01>0',
DatZmeny=@DatPorizeni,
Zmenil=@Autor,
Systemovy=1,
JeToDBView=@JeToDBView
WHERE NazevSys=@NazevSys
IF @@ERROR<>0 GOTO CHYBAROLLBACK
IF @JeToDBView = 1
BEGIN
EXEC(N'CREATE VIEW dbo.hvw_ExtObalDetail AS SELECT * FROM ExtObal')
IF @@ERROR<>0 GOTO CHYBAROLLBACK
EXEC(N'GRANT ALL ON dbo.hvw_ExtObalDetail TO PUBLIC')
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
SET @Cislo = @Cislo + 100000
SET @NazevSysPredek = N'hvw_ExtObal'
SET @Soudek = N'Obaly'
SET @Poradi = 2
SET @IDPredek = NULL
IF @NazevSysPredek IS NOT NULL
BEGIN
SELECT @IDPredek = ID FROM TabSoudky
WHERE Soudek=@Soudek AND BrowseID=@NazevSysPredek AND Systemovy = 1
END
IF EXISTS(SELECT*FROM TabSoudky
WHERE BrowseID = @NazevSys AND Systemovy = 1)
UPDATE TabSoudky SET
Soudek=@Soudek,
Skupina=@Skupina,
IDPredek=@IDPredek,
Poradi=@Poradi
WHERE BrowseID = @NazevSys AND Systemovy = 1
ELSE
INSERT TabSoudky(Skupina,Soudek,BrowseID,Poradi,DatPorizeni,Autor,Systemovy,IDPredek)
VALUES(@Skupina,@Soudek,@NazevSys,@Poradi,@DatPorizeni,@Autor,1,@IDPredek)
IF @@ERROR<>0 GOTO CHYBAROLLBACK

COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- Volný$VIEW$
/* Volný */
DECLARE @NazevSys NVARCHAR(36), @Skupina NVARCHAR(30),
@Cislo INT, @GUID BINARY(16), @BlobTab NVARCHAR(128), @Poradi INT,
@DatPorizeni DATETIME, @Autor NVARCHAR(128), @JeToDBView BIT,
@IDPredek INT, @NazevSysPredek NVARCHAR(255), @Soudek NVARCHAR(255)
SET @NazevSys = N'hvw_ExtVolny'
SET @Skupina = N'Lessar EDI ''DESADV'' 100%'
SET @BlobTab = N''
SET @JeToDBView = 1
BEGIN TRANSACTION
IF OBJECT_ID(N'dbo.' + @NazevSys,'V') IS NOT NULL
BEGIN
DECLARE @Skript NVARCHAR(1000)
SET @Skript = N'DROP VIEW dbo.' + QUOTENAME(@NazevSys)
EXEC(@Skript)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
SELECT @Cislo=Cislo FROM TabObecnyPrehled WHERE NazevSys=@NazevSys
IF @@ROWCOUNT=0
BEGIN
EXEC @Cislo = dbo.hp_NajdiPrvniVolny N'TabObecnyPrehled',N'Cislo',1,9999999,'',1,1
IF @Cislo <= 0 OR @Cislo > 9999999
BEGIN
RAISERROR(N'%s', 16, 1, N'Čísla přehledů byla vyčerpána!')
GOTO CHYBAROLLBACK
END
INSERT TabObecnyPrehled(Cislo,Skupina,Nazev,NazevSys,DatPorizeni,Autor)
VALUES(@Cislo,'','',@NazevSys,@DatPorizeni,@Autor)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
UPDATE TabObecnyPrehled SET
Pomocnicek=NULL,
Nazev=N'Volný',
BlobTableName=@BlobTab,
Skupina=@Skupina,
DefView=N'SELECT 1 AS ID',
DefAttrs=NULL,
DatZmeny=@DatPorizeni,
Zmenil=@Autor,
Systemovy=1,
JeToDBView=@JeToDBView
WHERE NazevSys=@NazevSys
IF @@ERROR<>0 GOTO CHYBAROLLBACK
IF @JeToDBView = 1
BEGIN
EXEC(N'CREATE VIEW dbo.hvw_ExtVolny AS SELECT 1 AS ID')
IF @@ERROR<>0 GOTO CHYBAROLLBACK
EXEC(N'GRANT ALL ON dbo.hvw_ExtVolny TO PUBLIC')
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
SET @Cislo = @Cislo + 100000
IF EXISTS(SELECT*FROM TabSoudky
WHERE BrowseID = @NazevSys AND Systemovy = 1)
BEGIN
UPDATE x SET
IDPredek=NULL
FROM TabSoudky x
JOIN TabSoudky p ON p.ID = x.IDPredek
WHERE p.BrowseID = @NazevSys AND p.Systemovy = 1
IF @@ERROR<>0 GOTO CHYBAROLLBACK
DELETE x FROM TabPravaSoudky x
JOIN TabSoudky p ON p.ID = x.IDSoudek
WHERE p.BrowseID = @NazevSys AND p.Systemovy = 1
IF @@ERROR<>0 GOTO CHYBAROLLBACK
DELETE FROM TabSoudky WHERE BrowseID = @NazevSys AND Systemovy = 1
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END

COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- *** Doplnění přehledů pro uživ. atributy ***$INFO$
/* Doplnění přehledů pro uživ. atributy */

-- hvw_ExtObal - _Obal$VIEW$
/* hvw_ExtObal - _Obal */
DECLARE @ExtEd_BrowseID INT
SELECT @ExtEd_BrowseID = Cislo + 100000
FROM TabObecnyPrehled WHERE NazevSys = N'hvw_ExtObal'
IF @@ROWCOUNT = 0
BEGIN
RAISERROR(N'%s', 16, 1, N'Definovaný přehled hvw_ExtObal nebyl nalezen!')
RETURN
END
UPDATE TabUzivAtr SET
ExtEd_BrowseID = @ExtEd_BrowseID
WHERE NazevTabulkySys = N'TabDokladyZbozi' AND NazevAtrSys = N'_Obal'

-- hvw_100%'s - _Jiny$VIEW$
/* hvw_100%'s - _Jiny */
DECLARE @ExtEd_BrowseID INT
SELECT @ExtEd_BrowseID = Cislo + 100000
FROM TabObecnyPrehled WHERE NazevSys = N'hvw_100%''s'
IF @@ROWCOUNT = 0
BEGIN
RAISERROR(N'%s', 16, 1, N'Definovaný přehled hvw_100%''s nebyl nalezen!')
RETURN
END
UPDATE TabUzivAtr SET
ExtEd_BrowseID = @ExtEd_BrowseID
WHERE NazevTabulkySys = N'TabCisOrg' AND NazevAtrSys = N'_Jiny'

-- *** Externí akce ***$INFO$
/* Externí akce */

-- Akce pro přehled č.29$AKCE$
/* Akce pro přehled č.29 */
DECLARE @Cislo INT, @GUID BINARY(16), @DatPorizeni DATETIME, @Autor NVARCHAR(128)
SET @Cislo = 29
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
BEGIN TRANSACTION

SET @GUID = CAST(CAST(N'{B1000000-0000-0000-0000-000000000001}' AS uniqueidentifier) AS BINARY(16))
IF EXISTS(SELECT*FROM TabExtKom WHERE GUID=@GUID)
UPDATE TabExtKom SET
Typ=3,
IdBrowse=@Cislo,
Popis=N'-Odeslat',
UP=N'Lessar.Plugin',
ParamHe=0,
HotKey=ISNULL(NULL,HotKey),
Skupina=N'Lessar EDI ''DESADV'' 100%',
NazevPodmenu=N'',
PoradiVPodmenu=1,
Napoveda=N'',
VerejnaAkce=0,
DatZmeny=@DatPorizeni,
Zmenil=@Autor
WHERE GUID=@GUID
ELSE
INSERT TabExtKom(GUID,Typ,IdBrowse,Popis,UP,ParamHe,HotKey,Skupina,NazevPodmenu,PoradiVPodmenu,Napoveda,VerejnaAkce,Parametry,DatPorizeni,Autor)
VALUES(@GUID,3,@Cislo,N'-Odeslat',N'Lessar.Plugin',0,ISNULL(NULL,0),N'Lessar EDI ''DESADV'' 100%',N'',1,N'',0,N'',@DatPorizeni,@Autor)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- *** Definované vazby ***$INFO$
/* Definované vazby */

-- ExtObal x TabDokladyZbozi$VZTAH$
/* ExtObal x TabDokladyZbozi */
DECLARE @DatPorizeni DATETIME, @Autor NVARCHAR(128), @GUIDVazby BINARY(16)
SET @GUIDVazby = CAST(CAST(N'{C1000000-0000-0000-0000-000000000001}' AS uniqueidentifier) AS BINARY(16))
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
IF EXISTS(SELECT*FROM TabObecnaVazba WHERE GUIDVazby = @GUIDVazby)
UPDATE TabObecnaVazba SET
Systemovy=1,
Popis = N'ExtObal x TabDokladyZbozi',
Skupina = N'Lessar EDI ''DESADV'' 100%',
TabL = N'ExtObal',
NazevLP = N'Doklad ''obalu''',
NazevLPSys = N'DokladObalu',
TypLP = 1,
TabP = N'TabDokladyZbozi',
NazevPL = N'Obaly',
NazevPLSys = N'ObalyDokladu',
TypPL = 2,
Podminka = N'ExtObal.IDDoklad=TabDokladyZbozi.ID AND ExtObal.Nazev<>''''',
DatZmeny = @DatPorizeni,
Zmenil = @Autor
WHERE GUIDVazby = @GUIDVazby
ELSE
INSERT TabObecnaVazba(GUIDVazby, Systemovy, Popis, Skupina,
TabL, NazevLP, NazevLPSys, TypLP, TabP, NazevPL, NazevPLSys, TypPL,
Podminka, DatPorizeni, Autor)
VALUES(@GUIDVazby,1,N'ExtObal x TabDokladyZbozi',N'Lessar EDI ''DESADV'' 100%',N'ExtObal',N'Doklad ''obalu''',N'DokladObalu',1,N'TabDokladyZbozi',N'Obaly',N'ObalyDokladu',2,N'ExtObal.IDDoklad=TabDokladyZbozi.ID AND ExtObal.Nazev<>''''',@DatPorizeni,@Autor)

-- *** Uživatelské soudečky ***$INFO$
/* Uživatelské soudečky */

-- Pořadí soudečků$SOUDEK$
/* Pořadí soudečků */
DECLARE @Offset INT, @Poradi INT
IF NOT EXISTS(SELECT*FROM TabSoudkyPoradi)
SET @Offset = 0
ELSE
BEGIN
SELECT @Offset = ISNULL(MIN(Poradi),0) FROM TabSoudkyPoradi WHERE Soudek IN(N'Obaly',N'Štítky ''x''')
IF @Offset > 0
SET @Offset = @Offset - 1
ELSE
SELECT @Offset = MAX(Poradi) FROM TabSoudkyPoradi
END

SET @Poradi = 1 + @Offset
IF EXISTS(SELECT*FROM TabSoudkyPoradi WHERE Soudek = N'Obaly')
UPDATE TabSoudkyPoradi SET
Poradi = @Poradi
WHERE Soudek = N'Obaly'
ELSE
INSERT TabSoudkyPoradi(Soudek,Poradi)VALUES(N'Obaly',@Poradi)
SET @Poradi = 2 + @Offset
IF EXISTS(SELECT*FROM TabSoudkyPoradi WHERE Soudek = N'Štítky ''x''')
UPDATE TabSoudkyPoradi SET
Poradi = @Poradi
WHERE Soudek = N'Štítky ''x'''
ELSE
INSERT TabSoudkyPoradi(Soudek,Poradi)VALUES(N'Štítky ''x''',@Poradi)
DELETE TabSoudkyPoradi WHERE Soudek NOT IN(SELECT Soudek FROM TabSoudky)

-- *** Externí hlášky ***$INFO$
/* Externí hlášky */

-- Doplnění externích hlášek$HLASKY$
/* Doplnění externích hlášek */
WITH IMP (GUID, Jazyk, Hlaska, Skupina) AS ( 
 SELECT 
CAST(CAST(N'B24F7317-2850-4E23-84C2-23759E2104BD' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 0 AS Jazyk
, N'Nový' AS Hlaska
, N'Viriza Zoda' AS Skupina 
UNION SELECT 
CAST(CAST(N'E72DC09D-A06D-4712-B44E-40F8D4023DD9' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 0 AS Jazyk
, N'Oprava' AS Hlaska
, N'Viriza Zoda' AS Skupina 
UNION SELECT 
CAST(CAST(N'69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 0 AS Jazyk
, N'Zrušit' AS Hlaska
, N'Viriza Zoda' AS Skupina 
UNION SELECT 
CAST(CAST(N'B24F7317-2850-4E23-84C2-23759E2104BD' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 1 AS Jazyk
, N'Nový' AS Hlaska
, N'Viriza Zoda' AS Skupina 
UNION SELECT 
CAST(CAST(N'E72DC09D-A06D-4712-B44E-40F8D4023DD9' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 1 AS Jazyk
, N'Oprava' AS Hlaska
, N'Viriza Zoda' AS Skupina 
UNION SELECT 
CAST(CAST(N'69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 1 AS Jazyk
, N'Zrušit' AS Hlaska
, N'Viriza Zoda' AS Skupina 
UNION SELECT 
CAST(CAST(N'B24F7317-2850-4E23-84C2-23759E2104BD' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 4 AS Jazyk
, N'Nový' AS Hlaska
, N'Viriza Zoda' AS Skupina 
UNION SELECT 
CAST(CAST(N'E72DC09D-A06D-4712-B44E-40F8D4023DD9' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 4 AS Jazyk
, N'Oprava' AS Hlaska
, N'Viriza Zoda' AS Skupina 
UNION SELECT 
CAST(CAST(N'69B3748A-4A0D-4FAF-95DA-C5A86EAAF64C' AS uniqueidentifier) AS BINARY(16)) AS GUID
, 4 AS Jazyk
, N'Zrušiť' AS Hlaska
, N'Viriza Zoda' AS Skupina) 
 MERGE INTO TabExtHlasky AS TRG
 USING IMP AS SRC
 ON TRG.guid = SRC.GUID and TRG.Jazyk = SRC.Jazyk
 WHEN MATCHED 
	THEN UPDATE SET Hlaska = SRC.hlaska, Skupina = SRC.Skupina
 WHEN NOT MATCHED 
	THEN INSERT (GUID, Jazyk, Hlaska, Skupina)
	VALUES (SRC.GUID, SRC.Jazyk, SRC.Hlaska, SRC.Skupina );


-- *** Skupina nástrojů přizpůsobení ***$INFO$
/* Skupina nástrojů přizpůsobení */

-- Doplnění skupiny$HLASKY$
/* Doplnění skupiny */
IF NOT EXISTS(SELECT*FROM TabSkupinaExt WHERE Skupina = N'Lessar EDI ''DESADV'' 100%')
INSERT TabSkupinaExt(Skupina)VALUES(N'Lessar EDI ''DESADV'' 100%')

-- *** Vlastní instalace ***$INFO$
/* Vlastní instalace */

-- Vlastní instalace$VLASTNI$
/* Vlastní instalace */
EXEC dbo.ep_Lessar_Instalace N'100%'


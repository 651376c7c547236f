-- *** Externí atributy ***$INFO$
/* Externí atributy */

-- Ext.atribut TabDokladyZbozi._Obal$EXATR$
/* Ext.atribut TabDokladyZbozi._Obal */
BEGIN TRANSACTION
DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)
SET @Externi = 1
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
IF @Externi = 1
BEGIN
EXEC dbo.hp_ExterniTabulka N'TabDokladyZbozi',N'_Obal',N'NVARCHAR(MAX)'
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabDokladyZbozi' AND NazevAtrSys=N'_Obal')
UPDATE TabUzivAtr SET
NazevAtrVer=N'Obal ''hlavní'' 100%',
NazevAtrVerZkr=N'Obal',
TypAtr=N'NVARCHAR(MAX)',
MaskaAtr=N'',
VerejnyAtr=N'A',
SirkaSloupceAtr=15,
SumovatAtr=N'N',
PoznamkaAtr=N'Poznámka''s',
DefiniceAtr=NULL,
ExtEd_BrowseID=NULL,
ExtEd_Atr=N'ExtObal.ID',
ExtEd_PrimaEditace=0,
ExtEd_Zalozka=N'Obaly',
ExtEd_Poradi=1,
Skupina=N'Lessar EDI ''DESADV'' 100%',
ExtEd_Podminka=NULL,
ProcPruhAtr=0,
BarvaAtr=0,
KonverzeAtr=N'',
TiskAtr=N'A',
BublinaAtr=N'Vyberte obal',
StavAtr=0,
Kopirovat=0



,Obrazek=0
WHERE NazevTabulkySys=N'TabDokladyZbozi' AND NazevAtrSys=N'_Obal'
ELSE
INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,
TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,
DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,
ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,
BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat,Obrazek)
VALUES(@Externi,N'TabDokladyZbozi',N'_Obal',N'Obal ''hlavní'' 100%',N'Obal',N'NVARCHAR(MAX)',N'',N'A',15,N'N',N'Poznámka''s',NULL,NULL,N'ExtObal.ID',0,N'Obaly',1,N'Lessar EDI ''DESADV'' 100%',NULL,0,0,N'',N'A',N'Vyberte obal',0,0,0)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- Ext.atribut TabCisOrg._Cena$EXATR$
/* Ext.atribut TabCisOrg._Cena */
BEGIN TRANSACTION
DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)
SET @Externi = 0
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
IF @Externi = 1
BEGIN
EXEC dbo.hp_ExterniTabulka N'TabCisOrg',N'_Cena',N'NUMERIC(19,6)'
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabCisOrg' AND NazevAtrSys=N'_Cena')
UPDATE TabUzivAtr SET
NazevAtrVer=N'_Cena',
NazevAtrVerZkr=N'',
TypAtr=N'NUMERIC',
MaskaAtr=N'',
VerejnyAtr=N'V',
SirkaSloupceAtr=0,
SumovatAtr=N'A',
PoznamkaAtr=NULL,
DefiniceAtr=N'SELECT 1',
ExtEd_BrowseID=NULL,
ExtEd_Atr=N'''''',
ExtEd_PrimaEditace=0,
ExtEd_Zalozka=N'',
ExtEd_Poradi=3,
Skupina=N'Lessar EDI ''DESADV'' 100%',
ExtEd_Podminka=NULL,
ProcPruhAtr=1,
BarvaAtr=0,
KonverzeAtr=N'',
TiskAtr=N'N',
BublinaAtr=NULL,
StavAtr=1,
Kopirovat=1



,Obrazek=1
WHERE NazevTabulkySys=N'TabCisOrg' AND NazevAtrSys=N'_Cena'
ELSE
INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,
TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,
DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,
ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,
BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat,Obrazek)
VALUES(@Externi,N'TabCisOrg',N'_Cena',N'_Cena',N'',N'NUMERIC',N'',N'V',0,N'A',NULL,N'SELECT 1',NULL,N'''''',0,N'',3,N'Lessar EDI ''DESADV'' 100%',NULL,1,0,N'',N'N',NULL,1,1,1)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- Ext.atribut TabCisOrg._Kod$EXATR$
/* Ext.atribut TabCisOrg._Kod */
BEGIN TRANSACTION
DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)
SET @Externi = 1
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
IF @Externi = 1
BEGIN
EXEC dbo.hp_ExterniTabulka N'TabCisOrg',N'_Kod',N'VARCHAR(10)'
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabCisOrg' AND NazevAtrSys=N'_Kod')
UPDATE TabUzivAtr SET
NazevAtrVer=N'_Kod',
NazevAtrVerZkr=N'',
TypAtr=N'VARCHAR',
MaskaAtr=N'',
VerejnyAtr=N'E',
SirkaSloupceAtr=0,
SumovatAtr=N'N',
PoznamkaAtr=NULL,
DefiniceAtr=NULL,
ExtEd_BrowseID=0,
ExtEd_Atr=N'SELECT Kod FROM TabKody',
ExtEd_PrimaEditace=1,
ExtEd_Zalozka=N'',
ExtEd_Poradi=1,
Skupina=N'Lessar EDI ''DESADV'' 100%',
ExtEd_Podminka=N'Kod<>''''',
ProcPruhAtr=0,
BarvaAtr=0,
KonverzeAtr=N'A=Ano',
TiskAtr=N'N',
BublinaAtr=NULL,
StavAtr=0,
Kopirovat=0



,Obrazek=0
WHERE NazevTabulkySys=N'TabCisOrg' AND NazevAtrSys=N'_Kod'
ELSE
INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,
TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,
DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,
ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,
BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat,Obrazek)
VALUES(@Externi,N'TabCisOrg',N'_Kod',N'_Kod',N'',N'VARCHAR',N'',N'E',0,N'N',NULL,NULL,0,N'SELECT Kod FROM TabKody',1,N'',1,N'Lessar EDI ''DESADV'' 100%',N'Kod<>''''',0,0,N'A=Ano',N'N',NULL,0,0,0)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- Ext.atribut TabCisOrg._Prehled$EXATR$
/* Ext.atribut TabCisOrg._Prehled */
BEGIN TRANSACTION
DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)
SET @Externi = 1
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
IF @Externi = 1
BEGIN
EXEC dbo.hp_ExterniTabulka N'TabCisOrg',N'_Prehled',N'INT'
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabCisOrg' AND NazevAtrSys=N'_Prehled')
UPDATE TabUzivAtr SET
NazevAtrVer=N'_Prehled',
NazevAtrVerZkr=N'',
TypAtr=N'INT',
MaskaAtr=N'',
VerejnyAtr=N'N',
SirkaSloupceAtr=0,
SumovatAtr=N'N',
PoznamkaAtr=NULL,
DefiniceAtr=NULL,
ExtEd_BrowseID=12,
ExtEd_Atr=N'TabKmen.ID',
ExtEd_PrimaEditace=0,
ExtEd_Zalozka=N'',
ExtEd_Poradi=1,
Skupina=N'Lessar EDI ''DESADV'' 100%',
ExtEd_Podminka=NULL,
ProcPruhAtr=0,
BarvaAtr=0,
KonverzeAtr=N'',
TiskAtr=N'N',
BublinaAtr=NULL,
StavAtr=0,
Kopirovat=0



,Obrazek=0
WHERE NazevTabulkySys=N'TabCisOrg' AND NazevAtrSys=N'_Prehled'
ELSE
INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,
TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,
DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,
ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,
BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat,Obrazek)
VALUES(@Externi,N'TabCisOrg',N'_Prehled',N'_Prehled',N'',N'INT',N'',N'N',0,N'N',NULL,NULL,12,N'TabKmen.ID',0,N'',1,N'Lessar EDI ''DESADV'' 100%',NULL,0,0,N'',N'N',NULL,0,0,0)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- Ext.atribut TabKmenZbozi._Datum$EXATR$
/* Ext.atribut TabKmenZbozi._Datum */
BEGIN TRANSACTION
DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)
SET @Externi = 1
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
IF @Externi = 1
BEGIN
EXEC dbo.hp_ExterniTabulka N'TabKmenZbozi',N'_Datum',N'DATETIME'
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Datum')
UPDATE TabUzivAtr SET
NazevAtrVer=N'_Datum',
NazevAtrVerZkr=N'',
TypAtr=N'DATETIME',
MaskaAtr=N'',
VerejnyAtr=N'N',
SirkaSloupceAtr=0,
SumovatAtr=N'N',
PoznamkaAtr=NULL,
DefiniceAtr=NULL,
ExtEd_BrowseID=-2,
ExtEd_Atr=N'''''',
ExtEd_PrimaEditace=0,
ExtEd_Zalozka=N'',
ExtEd_Poradi=1,
Skupina=N'Lessar EDI ''DESADV'' 100%',
ExtEd_Podminka=NULL,
ProcPruhAtr=0,
BarvaAtr=0,
KonverzeAtr=N'',
TiskAtr=N'N',
BublinaAtr=NULL,
StavAtr=0,
Kopirovat=0



,Obrazek=0
WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Datum'
ELSE
INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,
TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,
DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,
ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,
BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat,Obrazek)
VALUES(@Externi,N'TabKmenZbozi',N'_Datum',N'_Datum',N'',N'DATETIME',N'',N'N',0,N'N',NULL,NULL,-2,N'''''',0,N'',1,N'Lessar EDI ''DESADV'' 100%',NULL,0,0,N'',N'N',NULL,0,0,0)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- Ext.atribut TabKmenZbozi._Cas$EXATR$
/* Ext.atribut TabKmenZbozi._Cas */
BEGIN TRANSACTION
DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)
SET @Externi = 1
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
IF @Externi = 1
BEGIN
EXEC dbo.hp_ExterniTabulka N'TabKmenZbozi',N'_Cas',N'DATETIME'
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Cas')
UPDATE TabUzivAtr SET
NazevAtrVer=N'_Cas',
NazevAtrVerZkr=N'',
TypAtr=N'DATETIME',
MaskaAtr=N'',
VerejnyAtr=N'N',
SirkaSloupceAtr=0,
SumovatAtr=N'N',
PoznamkaAtr=NULL,
DefiniceAtr=NULL,
ExtEd_BrowseID=-3,
ExtEd_Atr=N'''''',
ExtEd_PrimaEditace=0,
ExtEd_Zalozka=N'',
ExtEd_Poradi=1,
Skupina=N'Lessar EDI ''DESADV'' 100%',
ExtEd_Podminka=NULL,
ProcPruhAtr=0,
BarvaAtr=0,
KonverzeAtr=N'',
TiskAtr=N'N',
BublinaAtr=NULL,
StavAtr=0,
Kopirovat=0



,Obrazek=0
WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Cas'
ELSE
INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,
TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,
DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,
ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,
BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat,Obrazek)
VALUES(@Externi,N'TabKmenZbozi',N'_Cas',N'_Cas',N'',N'DATETIME',N'',N'N',0,N'N',NULL,NULL,-3,N'''''',0,N'',1,N'Lessar EDI ''DESADV'' 100%',NULL,0,0,N'',N'N',NULL,0,0,0)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- Ext.atribut TabKmenZbozi._Soubor$EXATR$
/* Ext.atribut TabKmenZbozi._Soubor */
BEGIN TRANSACTION
DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)
SET @Externi = 1
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
IF @Externi = 1
BEGIN
EXEC dbo.hp_ExterniTabulka N'TabKmenZbozi',N'_Soubor',N'NVARCHAR(255)'
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Soubor')
UPDATE TabUzivAtr SET
NazevAtrVer=N'_Soubor',
NazevAtrVerZkr=N'',
TypAtr=N'NVARCHAR',
MaskaAtr=N'',
VerejnyAtr=N'N',
SirkaSloupceAtr=0,
SumovatAtr=N'N',
PoznamkaAtr=NULL,
DefiniceAtr=NULL,
ExtEd_BrowseID=-4,
ExtEd_Atr=N'''''',
ExtEd_PrimaEditace=0,
ExtEd_Zalozka=N'',
ExtEd_Poradi=1,
Skupina=N'Lessar EDI ''DESADV'' 100%',
ExtEd_Podminka=NULL,
ProcPruhAtr=0,
BarvaAtr=0,
KonverzeAtr=N'',
TiskAtr=N'N',
BublinaAtr=NULL,
StavAtr=0,
Kopirovat=0



,Obrazek=0
WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Soubor'
ELSE
INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,
TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,
DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,
ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,
BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat,Obrazek)
VALUES(@Externi,N'TabKmenZbozi',N'_Soubor',N'_Soubor',N'',N'NVARCHAR',N'',N'N',0,N'N',NULL,NULL,-4,N'''''',0,N'',1,N'Lessar EDI ''DESADV'' 100%',NULL,0,0,N'',N'N',NULL,0,0,0)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- Ext.atribut TabKmenZbozi._Slozka$EXATR$
/* Ext.atribut TabKmenZbozi._Slozka */
BEGIN TRANSACTION
DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)
SET @Externi = 1
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
IF @Externi = 1
BEGIN
EXEC dbo.hp_ExterniTabulka N'TabKmenZbozi',N'_Slozka',N'NVARCHAR(255)'
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Slozka')
UPDATE TabUzivAtr SET
NazevAtrVer=N'_Slozka',
NazevAtrVerZkr=N'',
TypAtr=N'NVARCHAR',
MaskaAtr=N'',
VerejnyAtr=N'N',
SirkaSloupceAtr=0,
SumovatAtr=N'N',
PoznamkaAtr=NULL,
DefiniceAtr=NULL,
ExtEd_BrowseID=-5,
ExtEd_Atr=N'''''',
ExtEd_PrimaEditace=0,
ExtEd_Zalozka=N'',
ExtEd_Poradi=1,
Skupina=N'Lessar EDI ''DESADV'' 100%',
ExtEd_Podminka=NULL,
ProcPruhAtr=0,
BarvaAtr=0,
KonverzeAtr=N'',
TiskAtr=N'N',
BublinaAtr=NULL,
StavAtr=0,
Kopirovat=0



,Obrazek=0
WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Slozka'
ELSE
INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,
TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,
DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,
ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,
BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat,Obrazek)
VALUES(@Externi,N'TabKmenZbozi',N'_Slozka',N'_Slozka',N'',N'NVARCHAR',N'',N'N',0,N'N',NULL,NULL,-5,N'''''',0,N'',1,N'Lessar EDI ''DESADV'' 100%',NULL,0,0,N'',N'N',NULL,0,0,0)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- Ext.atribut TabKmenZbozi._Vypocet$EXATR$
/* Ext.atribut TabKmenZbozi._Vypocet */
BEGIN TRANSACTION
DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)
SET @Externi = 1
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
IF @Externi = 1
BEGIN
EXEC dbo.hp_ExterniTabulka N'TabKmenZbozi',N'_Vypocet',N'NUMERIC(19,6)'
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Vypocet')
UPDATE TabUzivAtr SET
NazevAtrVer=N'_Vypocet',
NazevAtrVerZkr=N'',
TypAtr=N'NUMERIC',
MaskaAtr=N'',
VerejnyAtr=N'N',
SirkaSloupceAtr=0,
SumovatAtr=N'N',
PoznamkaAtr=NULL,
DefiniceAtr=NULL,
ExtEd_BrowseID=-6,
ExtEd_Atr=N'''''',
ExtEd_PrimaEditace=0,
ExtEd_Zalozka=N'',
ExtEd_Poradi=1,
Skupina=N'Lessar EDI ''DESADV'' 100%',
ExtEd_Podminka=NULL,
ProcPruhAtr=0,
BarvaAtr=0,
KonverzeAtr=N'',
TiskAtr=N'N',
BublinaAtr=NULL,
StavAtr=0,
Kopirovat=0



,Obrazek=0
WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Vypocet'
ELSE
INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,
TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,
DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,
ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,
BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat,Obrazek)
VALUES(@Externi,N'TabKmenZbozi',N'_Vypocet',N'_Vypocet',N'',N'NUMERIC',N'',N'N',0,N'N',NULL,NULL,-6,N'''''',0,N'',1,N'Lessar EDI ''DESADV'' 100%',NULL,0,0,N'',N'N',NULL,0,0,0)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK

-- Ext.atribut TabKmenZbozi._Text$EXATR$
/* Ext.atribut TabKmenZbozi._Text */
BEGIN TRANSACTION
DECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)
SET @Externi = 1
SET @DatPorizeni = GETDATE()
SET @Autor = N'Lessar'+N' ('+SUSER_SNAME()+N')'
IF @Externi = 1
BEGIN
EXEC dbo.hp_ExterniTabulka N'TabKmenZbozi',N'_Text',N'NTEXT'
IF @@ERROR<>0 GOTO CHYBAROLLBACK
END
IF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Text')
UPDATE TabUzivAtr SET
NazevAtrVer=N'_Text',
NazevAtrVerZkr=N'',
TypAtr=N'NTEXT',
MaskaAtr=N'',
VerejnyAtr=N'N',
SirkaSloupceAtr=0,
SumovatAtr=N'N',
PoznamkaAtr=NULL,
DefiniceAtr=NULL,
ExtEd_BrowseID=-1,
ExtEd_Atr=N'''''',
ExtEd_PrimaEditace=0,
ExtEd_Zalozka=N'',
ExtEd_Poradi=1,
Skupina=N'Lessar EDI ''DESADV'' 100%',
ExtEd_Podminka=NULL,
ProcPruhAtr=0,
BarvaAtr=0,
KonverzeAtr=N'',
TiskAtr=N'N',
BublinaAtr=NULL,
StavAtr=0,
Kopirovat=0



,Obrazek=0
WHERE NazevTabulkySys=N'TabKmenZbozi' AND NazevAtrSys=N'_Text'
ELSE
INSERT TabUzivAtr(Externi, NazevTabulkySys, NazevAtrSys, NazevAtrVer, NazevAtrVerZkr,
TypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, PoznamkaAtr,
DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,
ExtEd_Zalozka, ExtEd_Poradi, Skupina, ExtEd_Podminka, ProcPruhAtr,
BarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat,Obrazek)
VALUES(@Externi,N'TabKmenZbozi',N'_Text',N'_Text',N'',N'NTEXT',N'',N'N',0,N'N',NULL,NULL,-1,N'''''',0,N'',1,N'Lessar EDI ''DESADV'' 100%',NULL,0,0,N'',N'N',NULL,0,0,0)
IF @@ERROR<>0 GOTO CHYBAROLLBACK
COMMIT
RETURN
CHYBAROLLBACK:
ROLLBACK


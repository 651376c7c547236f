DECLARE @Kontrakt_ExtCislo varchar(30), @Organizace_ExtCislo varchar(30), @Zbozi_ExtCislo varchar(40), @MistoVykladky varchar(35), @MistoUrceni varchar(35), @DodListPoslDodavky_cislo varchar(20), @CisloOdv int, @DatumOdv datetime, @DatumPoslDodavky datetime, @PlanDodaniOd datetime, @PlanDodaniDo datetime, @MnozstviPoslDodavky numeric(19,6), @CelkemDodano numeric(19,6), @Mnozstvi numeric(19,6), @MistoUrceni_ExtCislo varchar(20), @Jemna bit, @Poznamka NVarchar(4000)
SET @Jemna=0
SELECT @Kontrakt_ExtCislo='K-2024-17', @Organizace_ExtCislo='ORG1', @Zbozi_ExtCislo='A12345678', @MistoVykladky='T5', @MistoUrceni='P01', @DodListPoslDodavky_cislo=NULL, @CisloOdv=4711, @DatumOdv='20240301', @DatumPoslDodavky='20240227', @PlanDodaniOd='2024-03-04T00:00:00', @PlanDodaniDo=NULL, @MnozstviPoslDodavky=12.5, @CelkemDodano=1200, @Mnozstvi=100, @MistoUrceni_ExtCislo='P01', @Poznamka=N''
DECLARE @IDTamrok INT
SET @IDTamrok=NULL
UPDATE TabOdvolavkyImp SET mnozstvi=mnozstvi+@Mnozstvi WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo AND Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo=@MistoUrceni_ExtCislo AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND CisloOdv=@CisloOdv AND PlanDodaniOd=@PlanDodaniOd
IF @@rowcount=0
BEGIN
INSERT INTO TabOdvolavkyImp(Kontrakt_ExtCislo, Organizace_ExtCislo, MistoUrceni_ExtCislo, Zbozi_ExtCislo, MistoVykladky, MistoUrceni, DodListPoslDodavky_cislo, CisloOdv, DatumOdv, DatumPoslDodavky, PlanDodaniOd, PlanDodaniDo, MnozstviPoslDodavky, CelkemDodano, Mnozstvi, Jemna, Poznamka)
VALUES(@Kontrakt_ExtCislo, @Organizace_ExtCislo, @MistoUrceni_ExtCislo, @Zbozi_ExtCislo, @MistoVykladky, @MistoUrceni, @DodListPoslDodavky_cislo, @CisloOdv, @DatumOdv, @DatumPoslDodavky, @PlanDodaniOd, @PlanDodaniDo, @MnozstviPoslDodavky, @CelkemDodano, @Mnozstvi, @Jemna, @Poznamka)
SET @IDTamrok=SCOPE_IDENTITY()
END
IF OBJECT_ID(N'dbo.TabOdvolavkyImp_EXT') IS NOT NULL
BEGIN
DECLARE @m Nvarchar(4000)
IF @IDTamrok IS NULL
SELECT TOP 1 @IDTamrok=ID FROM TabOdvolavkyImp WHERE Kontrakt_ExtCislo=@Kontrakt_ExtCislo AND Organizace_ExtCislo=@Organizace_ExtCislo AND MistoUrceni_ExtCislo=@MistoUrceni_ExtCislo AND Zbozi_ExtCislo=@Zbozi_ExtCislo AND isnull(CisloOdv,-1)=isnull(@CisloOdv,-1) AND PlanDodaniOd=@PlanDodaniOd
IF @IDTamrok IS NULL RETURN
IF NOT EXISTS(SELECT * FROM TabOdvolavkyImp_EXT WHERE ID=@IDTamrok)
INSERT INTO TabOdvolavkyImp_EXT(ID) VALUES(@IDTamrok)
IF EXISTS(SELECT * FROM sys.columns WHERE object_id=OBJECT_ID(N'dbo.TabOdvolavkyImp_EXT') AND name=N'_VDA_StockLocation')
BEGIN
SET @m=N'UPDATE TabOdvolavkyImp_EXT SET [_VDA_StockLocation]=N''Sklad ''''A'''''' WHERE ID='+CAST(@IDTamrok AS Nvarchar(11))
EXEC sp_executesql @m
END
IF EXISTS(SELECT * FROM sys.columns WHERE object_id=OBJECT_ID(N'dbo.TabOdvolavkyImp_EXT') AND name=N'_Lessar_CustomerStorageLoc_713015')
BEGIN
SET @m=N'UPDATE TabOdvolavkyImp_EXT SET [_Lessar_CustomerStorageLoc_713015]=N''Sklad ''''A'''''' WHERE ID='+CAST(@IDTamrok AS Nvarchar(11))
EXEC sp_executesql @m
END
IF EXISTS(SELECT * FROM sys.columns WHERE object_id=OBJECT_ID(N'dbo.TabOdvolavkyImp_EXT') AND name=N'_CisloOdvolavky_Original')
BEGIN
SET @m=N'UPDATE TabOdvolavkyImp_EXT SET [_CisloOdvolavky_Original]=N''4711'' WHERE ID='+CAST(@IDTamrok AS Nvarchar(11))
EXEC sp_executesql @m
END
IF EXISTS(SELECT * FROM sys.columns WHERE object_id=OBJECT_ID(N'dbo.TabOdvolavkyImp_EXT') AND name=N'_VDA4905_ReqCode_512017')
BEGIN
SET @m=N'UPDATE TabOdvolavkyImp_EXT SET [_VDA4905_ReqCode_512017]=N''S'' WHERE ID='+CAST(@IDTamrok AS Nvarchar(11))
EXEC sp_executesql @m
END
END

DECLARE @IDDoklad INT = 700
DECLARE @POOmbre int = ISNULL((
SELECT coe._EDIPomocneBalOmbrevar
FROM TabDokladyZbozi dz 
LEFT join TabCisOrg co on co.CisloOrg = dz.CisloOrg
LEFT join TabCisOrg_ext coe on coe.ID = co.ID 
WHERE dz.ID = @IDDoklad),0)
IF OBJECT_ID('tempdb..#Input') IS NOT NULL DROP TABLE #Input
IF OBJECT_ID('tempdb..#GroupBox') IS NOT NULL DROP TABLE #GroupBox
CREATE Table #Input(ID INT)
CREATE TABLE #GroupBox(ID1 INT, ID2 INT,LabelFirst bigint, LabelLast bigint, IDPalety INT)
INSERT INTO #Input(ID)
SELECT e.ID FROM Ombre_Vydej_Etikety e
WHERE e.IDPicking=(SELECT dz.ParovaciZnak FROM TabDokladyZbozi dz WHERE dz.ID=@IDDoklad)
DECLARE @ID INT, @Label bigint, @ID1 INT
WHILE EXISTS(SELECT * FROM #Input)
BEGIN
  SET @ID=NULL
  SELECT TOP 1 @ID=e.ID, @Label=CONVERT(bigint, CASE WHEN ISNUMERIC(e.LabelNumber+'e0')=1 THEN e.LabelNumber ELSE SUBSTRING(e.LabelNumber,2,LEN(e.LabelNumber)) END)
  FROM #Input i INNER JOIN Ombre_Vydej_Etikety e ON e.ID=i.ID
  ORDER BY CASE WHEN ISNUMERIC(e.LabelNumber+'e0')=1 THEN e.LabelNumber ELSE SUBSTRING(e.LabelNumber,2,LEN(e.LabelNumber)) END ASC, e.ID ASC
  IF @ID IS NULL BREAK
  SET @ID1=NULL
  SELECT TOP 1 @ID1=g.ID1
  FROM #GroupBox g
  INNER JOIN Ombre_Vydej_Etikety f ON f.ID=g.ID1
  INNER JOIN Ombre_Vydej_Etikety e ON e.ID=@ID
  WHERE g.LabelLast+1=@Label AND f.PalletID=e.PalletID AND f.DistributionPackID=e.DistributionPackID
    AND f.Lot=e.Lot AND f.DistributionPackQuantity=e.DistributionPackQuantity AND f.QuantityInDP=e.QuantityInDP
    AND f.LabelType=e.LabelType AND f.IDPicking=e.IDPicking
  IF @ID1 IS NULL
    INSERT INTO #GroupBox(ID1, ID2, LabelFirst, LabelLast) VALUES(@ID, @ID, @Label, @Label)
  ELSE
    UPDATE #GroupBox SET ID2=@ID, LabelLast=@Label WHERE ID1=@ID1
  DELETE FROM #Input WHERE ID=@ID
END
UPDATE g SET IDPalety=(SELECT MAX(p.ID) FROM Ombre_Vydej_Etikety p
  WHERE p.PalletID=f.PalletID AND p.IDPicking=f.IDPicking AND p.LabelType IN ('MASTER','MIXED'))
FROM #GroupBox g INNER JOIN Ombre_Vydej_Etikety f ON f.ID=g.ID1
WHERE f.LabelType='SINGLE'
SELECT BalikTyp=N'S', StitekPrvni=g.LabelFirst, StitekPosledni=g.LabelLast
  ,Mnozstvi=e.QuantityInDP*(g.LabelLast-g.LabelFirst+1), NazevObaluBuyer=e.PackageType, Sarze=e.Lot
  ,SarzeDatPorizeni=ISNULL(sar.DatPorizeni,0), SarzeDatExpirace=ISNULL(sar.DatExpirace,0)
  ,MnozstviVObalu=e.DistributionPackQuantity, IDDoklad=pz.IDDoklad, ID=pz.ID, IDObalu=g.ID1
  ,_PackagingCode=ISNULL(kzE._PackagingCode,'AAC'), IDPalety=g.IDPalety, Hmotnost=kz.Hmotnost
  ,Vyska=kz.Vyska, Sirka=kz.Sirka, Hloubka=kz.Hloubka
  ,_Lessar_PropertyCode_715015=ISNULL(kzE._Lessar_PropertyCode_715015,'')
  ,_Lessar_PackagingCode_715014=ISNULL(kzE._Lessar_PackagingCode_715014,'')
  ,IDKZObal=kz.ID, IDHlavniObal=0
FROM #GroupBox g
INNER JOIN Ombre_Vydej_Etikety e ON e.ID=g.ID1
INNER JOIN TabPohybyZbozi pz ON pz.IDDoklad=(SELECT TOP 1 dz0.ID FROM TabDokladyZbozi dz0 WHERE dz0.ParovaciZnak=e.IDPicking ORDER BY dz0.DatPorizeni_X DESC)
INNER JOIN TabStavSkladu ss ON ss.ID=pz.IDZboSklad AND ss.IDKmenZbozi=CONVERT(INT,LEFT(e.DistributionPackID,7))
CROSS APPLY (SELECT TOP 1 vcs.DatPorizeni, vcs.DatExpirace FROM TabVyrCP vcp
  INNER JOIN TabVyrCS vcs ON vcs.ID=vcp.IDVyrCis
  WHERE vcp.IDPolozkaDokladu=pz.ID AND vcs.Nazev1=e.Lot) sar
LEFT JOIN TabKmenZbozi kz ON kz.ID=CONVERT(INT,RIGHT(e.DistributionPackID,6))
LEFT JOIN TabKmenZbozi_EXT kzE ON kzE.ID=kz.ID
WHERE @POOmbre<>3 AND e.LabelType IN ('SINGLE','VL')
UNION ALL
SELECT BalikTyp=CASE WHEN e.LabelType='MASTER' THEN N'M' ELSE N'G' END, StitekPrvni=g.LabelFirst, StitekPosledni=g.LabelLast
  ,Mnozstvi=1, NazevObaluBuyer=e.CustomerPalletType, Sarze=e.Lot
  ,SarzeDatPorizeni=CONVERT(datetime,0), SarzeDatExpirace=CONVERT(datetime,0)
  ,MnozstviVObalu=0, IDDoklad=(SELECT TOP 1 dz0.ID FROM TabDokladyZbozi dz0 WHERE dz0.ParovaciZnak=e.IDPicking ORDER BY dz0.DatPorizeni_X DESC), ID=0, IDObalu=g.ID1
  ,_PackagingCode=ISNULL(kzE._PackagingCode,'AAC'), IDPalety=NULL, Hmotnost=kz.Hmotnost
  ,Vyska=kz.Vyska, Sirka=kz.Sirka, Hloubka=kz.Hloubka
  ,_Lessar_PropertyCode_715015=ISNULL(kzE._Lessar_PropertyCode_715015,'')
  ,_Lessar_PackagingCode_715014=ISNULL(kzE._Lessar_PackagingCode_715014,'')
  ,IDKZObal=kz.ID, IDHlavniObal=0
FROM #GroupBox g
INNER JOIN Ombre_Vydej_Etikety e ON e.ID=g.ID1
LEFT JOIN TabKmenZbozi kz ON kz.ID=CASE WHEN ISNULL(e.PalletTypeDPID,'')<>'' THEN CONVERT(INT,RIGHT(e.PalletTypeDPID,6)) ELSE (SELECT MAX(k.ID) FROM TabKmenZbozi k WHERE k.Nazev3=e.PackageType) END
LEFT JOIN TabKmenZbozi_EXT kzE ON kzE.ID=kz.ID
WHERE @POOmbre<>3 AND e.LabelType IN ('MASTER','MIXED')
UNION ALL
SELECT BalikTyp=N'', StitekPrvni=0, StitekPosledni=0
  ,Mnozstvi=p.Quantity, NazevObaluBuyer=kz.Nazev3, Sarze=N''
  ,SarzeDatPorizeni=CONVERT(datetime,0), SarzeDatExpirace=CONVERT(datetime,0)
  ,MnozstviVObalu=0, IDDoklad=(SELECT TOP 1 dz0.ID FROM TabDokladyZbozi dz0 WHERE dz0.ParovaciZnak=e.IDPicking ORDER BY dz0.DatPorizeni_X DESC), ID=0, IDObalu=-p.ID
  ,_PackagingCode=ISNULL(kzE._PackagingCode,'AAC'), IDPalety=g.ID1, Hmotnost=kz.Hmotnost
  ,Vyska=kz.Vyska, Sirka=kz.Sirka, Hloubka=kz.Hloubka
  ,_Lessar_PropertyCode_715015=ISNULL(kzE._Lessar_PropertyCode_715015,'')
  ,_Lessar_PackagingCode_715014=ISNULL(kzE._Lessar_PackagingCode_715014,'')
  ,IDKZObal=kz.ID, IDHlavniObal=g.ID1
FROM #GroupBox g
INNER JOIN Ombre_Vydej_Etikety e ON e.ID=g.ID1
INNER JOIN ombre_vydej_pol p ON p.IDPicking=e.IDPicking AND p.PalletName=e.PalletID AND p.ArticleType=3
LEFT JOIN TabKmenZbozi kz ON kz.ID=p.ArticleID
LEFT JOIN TabKmenZbozi_EXT kzE ON kzE.ID=kz.ID
WHERE @POOmbre=0 AND e.LabelType IN ('MASTER','MIXED')
UNION ALL
SELECT BalikTyp=N'', StitekPrvni=0, StitekPosledni=0
  ,Mnozstvi=1, NazevObaluBuyer=kz.Nazev3, Sarze=N''
  ,SarzeDatPorizeni=CONVERT(datetime,0), SarzeDatExpirace=CONVERT(datetime,0)
  ,MnozstviVObalu=0, IDDoklad=(SELECT TOP 1 dz0.ID FROM TabDokladyZbozi dz0 WHERE dz0.ParovaciZnak=e.IDPicking ORDER BY dz0.DatPorizeni_X DESC), ID=0
  ,IDObalu=-CONVERT(INT,CONVERT(NVARCHAR(11),kzPal.ID)+CONVERT(NVARCHAR(11),kz.ID))
  ,_PackagingCode=ISNULL(kzE._PackagingCode,'AAC'), IDPalety=g.ID1, Hmotnost=kz.Hmotnost
  ,Vyska=kz.Vyska, Sirka=kz.Sirka, Hloubka=kz.Hloubka
  ,_Lessar_PropertyCode_715015=ISNULL(kzE._Lessar_PropertyCode_715015,'')
  ,_Lessar_PackagingCode_715014=ISNULL(kzE._Lessar_PackagingCode_715014,'')
  ,IDKZObal=kz.ID, IDHlavniObal=g.ID1
FROM #GroupBox g
INNER JOIN Ombre_Vydej_Etikety e ON e.ID=g.ID1
INNER JOIN TabKmenZbozi kzPal ON kzPal.ID=CASE WHEN ISNULL(e.PalletTypeDPID,'')<>'' THEN CONVERT(INT,RIGHT(e.PalletTypeDPID,6)) ELSE (SELECT MAX(k.ID) FROM TabKmenZbozi k WHERE k.Nazev3=e.PackageType) END
INNER JOIN TabKmenZbozi_EXT kzPalE ON kzPalE.ID=kzPal.ID
INNER JOIN TabKmenZbozi kz ON kz.ID=kzPalE._EdiPomObal
LEFT JOIN TabKmenZbozi_EXT kzE ON kzE.ID=kz.ID
WHERE @POOmbre IN (0,1) AND e.LabelType IN ('MASTER','MIXED')
  AND EXISTS(SELECT * FROM TabDokladyZbozi dz
    INNER JOIN TabCisOrg co ON co.CisloOrg=dz.CisloOrg
    INNER JOIN TabCisOrg_EXT coe ON coe.ID=co.ID
    WHERE dz.ID=@IDDoklad AND coe._NactiPomObalyDoASN=1)
UNION ALL
SELECT BalikTyp=N'', StitekPrvni=0, StitekPosledni=0
  ,Mnozstvi=COUNT(*), NazevObaluBuyer=MAX(o.CustomerDistributionPackID), Sarze=N''
  ,SarzeDatPorizeni=CONVERT(datetime,0), SarzeDatExpirace=CONVERT(datetime,0)
  ,MnozstviVObalu=0
  ,IDDoklad=(SELECT TOP 1 dz0.ID FROM TabDokladyZbozi dz0 WHERE dz0.ParovaciZnak=o.IDPicking ORDER BY dz0.DatPorizeni_X DESC)
  ,ID=0, IDObalu=-CONVERT(INT,CONVERT(NVARCHAR(11),kz.ID)+CONVERT(NVARCHAR(11),MAX(o.ID)))
  ,_PackagingCode=ISNULL(MAX(kzE._PackagingCode),'AAC')
  ,IDPalety=(SELECT MAX(p.ID) FROM Ombre_Vydej_Etikety p
    WHERE p.IDPicking=o.IDPicking AND p.PalletID=o.PalletID AND p.LabelType IN ('MASTER','MIXED'))
  ,Hmotnost=ISNULL(MAX(o.WeightNetto),MAX(kz.Hmotnost))
  ,Vyska=MAX(kz.Vyska), Sirka=MAX(kz.Sirka), Hloubka=MAX(kz.Hloubka)
  ,_Lessar_PropertyCode_715015=ISNULL(MAX(kzE._Lessar_PropertyCode_715015),'')
  ,_Lessar_PackagingCode_715014=ISNULL(MAX(kzE._Lessar_PackagingCode_715014),'')
  ,IDKZObal=kz.ID
  ,IDHlavniObal=(SELECT MAX(h.ID) FROM Ombre_Vydej_Etikety h
    WHERE h.IDPicking=o.IDPicking AND h.LabelNumber=o.LabelNumber AND h.PalletID=o.PalletID)
FROM Ombre_Vydej_Obaly o
LEFT JOIN TabKmenZbozi kz ON kz.ID=o.ArticleID
LEFT JOIN TabKmenZbozi_EXT kzE ON kzE.ID=kz.ID
WHERE @POOmbre=2 AND o.IDPicking=(SELECT dz.ParovaciZnak FROM TabDokladyZbozi dz WHERE dz.ID=@IDDoklad)
GROUP BY o.IDPicking, kz.ID, o.PalletID, o.LabelNumber

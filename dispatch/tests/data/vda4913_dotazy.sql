SELECT 0            , ISNULL(ParHK.ExtCisloKontraktu,''), 
       CASE WHEN MIN(ISNULL(OD.MistoVykladky,''))=MAX(ISNULL(OD.MistoVykladky,'')) THEN MAX(ISNULL(OD.MistoVykladky,'')) ELSE '' END, 
       CASE WHEN MIN(ISNULL(OD.MistoUrceni,''))=MAX(ISNULL(OD.MistoUrceni,'')) THEN MAX(ISNULL(OD.MistoUrceni,'')) ELSE '' END, 
       MIN(ParHK.ExtMistoUrceni) 
,_Lessar_CustomerStorageLoc_713015=MAX(ISNULL(ODE._Lessar_CustomerStorageLoc_713015,'') ) 
,DeliveryNote=MAX(CASE WHEN _Lessar_713_3_DeliveryNote=N'Číslo dokladu + číslo položky' THEN N'0'+RIGHT(N'000000'+convert(nvarchar(6),dz.PoradoveCislo),6)+RIGHT(N'00'+convert(nvarchar(2),pz.Poradi),2) ELSE dz.ParovaciZnak END)
FROM TabPohybyZbozi PZ
INNER JOIN TabDokladyZbozi DZ on DZ.ID=PZ.IDDoklad
LEFT JOIN TabCisOrg CO on CO.CisloOrg=DZ.CisloOrg
LEFT JOIN TabCisOrg_EXT COE on COE.ID=CO.ID
INNER JOIN TabPohybyZbozi PK ON (PZ.TypVyrobnihoDokladu=7  AND PK.ID=PZ.IDPrikaz )
INNER JOIN TabDokladyZbozi HK ON (HK.ID=PK.IDDoklad)
LEFT JOIN TabDokladyZbozi_EXT HK_E ON (HK_E.ID=HK.ID)
LEFT OUTER JOIN TabParKontr ParHK ON (ParHK.IDDoklad=PK.IDDoklad)
LEFT OUTER JOIN TabOdvolavky OD ON  OD.IDPolKontraktu=PZ.IDPrikaz AND PZ.TypVyrobnihoDokladu IN (7,8) AND (ISNULL(PZ.DokladPrikazu,0)<=0 AND
 OD.aktivni=1 AND OD.Jemna=CASE WHEN PZ.DokladPrikazu=-1 THEN 1 ELSE 0 END OR  OD.ID=PZ.DokladPrikazu)
LEFT OUTER JOIN TabOdvolavky_EXT ODE ON (ODE.ID=OD.ID)
  WHERE PZ.IDDoklad=500 AND PZ.JeObal=0 AND PZ.TypVyrobnihoDokladu=7 
  GROUP BY ISNULL(ParHK.ExtCisloKontraktu,'')
SELECT ISNULL(CP.mnozstvi,PZ.mnozstvi), 
ISNULL(CS.Nazev1,''), 
 ISNULL(CS.ID,0), PZ.ID, ISNULL(ParPK.ExtCisloZbozi,''), SS.IDKmenZbozi, PZ.RegCis, ISNULL(KZ.Nazev3,'') 
, _Lessar_CodeUsage_714015=ISNULL(PKE._Lessar_CodeUsage_714015,'')
, _Lessar_CountryOfOrigin_71405=ISNULL(KZE._Lessar_CountryOfOrigin_71405,N'999') 
, _Lessar_UnitOfQuantity_714007=ISNULL(PKE._Lessar_UnitOfQuantity_714007,'ST') 
, IndexZmeny=ISNULL((SELECT MAX(TabDavka.IndexZmeny1) FROM TabDavka LEFT OUTER JOIN TabCzmeny VDavkaCZmenyOd ON VDavkaCZmenyOd.ID=TabDavka.ZmenaOd LEFT OUTER JOIN TabCzmeny VDavkaCZmenyDo ON VDavkaCZmenyDo.ID=TabDavka.ZmenaDo WHERE TabDavka.IDDilce=KZ.IDKusovnik AND VDavkaCZmenyOd.platnostTPV=1 AND VDavkaCZmenyOd.datum<=convert(date,getdate()) AND (VDavkaCZmenyDo.platnostTPV=0 OR TabDavka.ZmenaDo IS NULL OR (VDavkaCZmenyDo.platnostTPV=1 AND VDavkaCZmenyDo.datum>convert(date,getdate())))),'') 
, KumulovaneMnozstvi=ISNULL( Od.CelkemDodano,0.0)+ ISNULL( ParPK.KorekceCelkemDodano,0.0) + ISNULL((SELECT SUM(CASE WHEN dzDod.DruhPohybuZbo=3 THEN -pzDod.Mnozstvi ELSE pzDod.Mnozstvi END) FROM TabPohybyZbozi pzDod INNER JOIN TabDokladyZbozi dzDod ON dzDod.ID=pzDod.IDDoklad WHERE pzDod.TypVyrobnihoDokladu=7 AND pzDod.IDPrikaz=PZ.IDPrikaz AND dzDod.Realizovano=1 AND dzDod.DruhPohybuZbo IN (2,3,4) AND dzDod.DatRealizace>ISNULL((SELECT dzP.DatRealizace FROM TabDokladyZbozi dzP WHERE dzP.ID=ISNULL(OD.IDDodListuPoslDodavky,0)),0) AND dzDod.DatRealizace<=DZ.DatRealizace),0.0) 
, _HMOTNOST='GEW'+RIGHT('000000000'+convert(nvarchar(30),CEILING(ISNULL(KZ.Hmotnost,0.0)*10000)),10) 
 ,kz.CisloZbozi, kz.Nazev1 
 , Nazev2p=ISNULL(PK.Nazev2,'')
 ,IDPolozky = pz.ID  
FROM TabPohybyZbozi PZ
inner join TabDokladyZbozi DZ on DZ.ID=PZ.IDDoklad
LEFT join TabCisOrg co on co.cisloorg=DZ.CisloOrg
LEFT join TabCisOrg_ext coe on coe.ID=co.ID
LEFT JOIN TabPohybyZbozi_ext PZE on PZE.ID=PZ.ID
INNER JOIN TabStavSkladu SS ON (SS.ID=PZ.IDZboSklad)
INNER JOIN TabKmenZbozi KZ ON (KZ.ID=SS.IDKmenZbozi)
LEFT JOIN TabKmenZbozi_EXT KZE ON (KZE.ID=KZ.ID)
INNER JOIN TabPohybyZbozi PK ON (PZ.TypVyrobnihoDokladu=7 AND PK.ID=PZ.IDPrikaz )
LEFT JOIN TabPohybyZbozi_EXT PKE ON (PK.ID=PKE.ID)
LEFT OUTER JOIN TabParKontr ParHK ON (ParHK.IDDoklad=PK.IDDoklad)
LEFT OUTER JOIN TabParPolKontr ParPK ON (ParPK.IDPolozka=PK.ID)
LEFT OUTER JOIN TabVyrCP CP ON (CP.IDPolozkaDokladu=PZ.ID AND 0=0) 
LEFT OUTER JOIN TabVyrCS CS ON (CS.ID=CP.IDVyrCis)
LEFT OUTER JOIN TabOdvolavky OD ON (PZ.TypVyrobnihoDokladu=7 AND OD.ID=PZ.DokladPrikazu )
  WHERE PZ.IDDoklad=500 AND ISNULL(ParHK.ExtCisloKontraktu,'')=N'K-100' AND PZ.JeObal=0 AND PZ.TypVyrobnihoDokladu=7
 ORDER BY ISNULL(PZE._Lessar_PoradoveCislo,0) ASC
SELECT ISNULL(KZ.Nazev3,''),   O.mnozstvi, KZ.SkupZbo+'-'+KZ.regcis,  O.MnozstviVObalu
, RegCisObaly=KZ.regcis
, PackageNumberFrom=ISNULL((SELECT convert(nvarchar(20),MIN(convert(bigint,s.CisloBaliku))) FROM hvw_ExtStitkyObalu s WHERE s.IDExtTabObalyPZ=O.ID),'')
, PackageNumberTo=ISNULL((SELECT CASE WHEN COUNT(*)>1 THEN convert(nvarchar(20),MAX(convert(bigint,s.CisloBaliku))) END FROM hvw_ExtStitkyObalu s WHERE s.IDExtTabObalyPZ=O.ID),'')
, Lessar_715_13_LabelIndicator=isnull(O.Lessar_715_13_LabelIndicator,'')
, _Lessar_PropertyCode_715015=isnull(KZE._Lessar_PropertyCode_715015,'')
, _Lessar_PackagingCode_715014=isnull(KZE._Lessar_PackagingCode_715014,'')
, Nazev2=isnull(KZ.Nazev2,'')
FROM ExtTabObalyPZ O
INNER JOIN TabKmenZbozi KZ ON (KZ.ID=O.IDObalu)
LEFT JOIN TabKmenZbozi_EXT KZE ON (KZE.ID=KZ.ID)
LEFT OUTER JOIN TabObaly VO ON (VO.IDZbozi=901 AND VO.IDObal=O.IDObalu) 
  WHERE O.IDPohybyZbozi=1001 AND (12=0 OR O.IDVyrCS=12) 
  ORDER BY O.poradi ASC 

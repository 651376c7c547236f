-- packages and the unpacked rest
SELECT IDObal=o.ID, IDPohyb=pz.ID, BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), StitekPrvni=ISNULL(o.StitekPrvni, ''), StitekPosledni=ISNULL(o.StitekPosledni,''), o.Mnozstvi, o.MnozstviVObalu, NazevObaluBuyer=kzobal.Nazev3, Sarze=vc.Nazev1
,mj=ISNULL(mje._EDIFV_MJ, N'PCE') 
FROM hvw_ExtTabObalyPZ o
INNER JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi
 LEFT JOIN TabMJ mj on mj.kod=pz.Mj 
 LEFT JOIN TabMJ_EXT mje on mje.id=mj.ID 
 INNER JOIN TabPohybyZbozi pzK on pzK.ID=pz.IDPrikaz and pz.TypVyrobnihoDokladu=7 
 INNER JOIN TabDokladyZbozi dzK on dzK.ID=pzk.IDDoklad 
 INNER JOIN TabParKontr parK on parK.IDDoklad=CASE WHEN dzK.DruhPohybuZbo=11 THEN dzK.ID ELSE (SELECT CASE WHEN MIN(ISNULL(PK.IDDoklad,-1))=MAX(ISNULL(PK.IDDoklad,-2)) THEN MAX(PK.IDDoklad) END FROM TabPohybyZbozi PZ LEFT OUTER JOIN TabPohybyZbozi PK ON (PK.ID=PZ.IDPrikaz AND PZ.TypVyrobnihoDokladu IN (7,8)) WHERE PZ.IDDoklad=dzK.ID AND PZ.JeObal=0) END 
 INNER JOIN TabParPolKontr ppk on ppk.IDPolozka=CASE WHEN pzK.TypVyrobnihoDokladu IN (7,8) THEN pzK.IDPrikaz ELSE pzK.ID END
LEFT JOIN TabVyrCS vc on vc.ID=o.IDVyrCS
left join TabKmenZbozi kzobal on kzobal.ID=o.IDObalu
OUTER APPLY (
	SELECT TOP 1 *
	FROM hvw_ExtTabObalyPZ op 
	WHERE op.IDPohybyZbozi=o.IDPohybyZbozi AND op.Poradi<o.Poradi AND RTRIM( op.Lessar_715_13_LabelIndicator ) in ('M', 'G')
	ORDER BY op.Poradi DESC
) as paleta
WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) not in ('M', 'G') /*AND o.MnozstviVObalu>0.0*/ and paleta.ID IS NULL and  pz.IDDoklad=500
UNION ALL 
SELECT IDObal=NULL, IDPohyb=pz.ID, BalikTyp='S', StitekPrvni=NULL, StitekPosledni=NULL, Mnozstvi=nezabaleno.Mnozstvi, MnozstviVObalu=1, NazevObaluBuyer='UNBOXED', Sarze=''
,mj=ISNULL(mje._EDIFV_MJ, N'PCE') 
FROM  TabPohybyZbozi pz
 LEFT JOIN TabMJ mj on mj.kod=pz.Mj 
 LEFT JOIN TabMJ_EXT mje on mje.id=mj.ID 
outer apply (
	select Mnozstvi=
	pz.Mnozstvi
	-
	ISNULL((
	SELECT SUM(o.Mnozstvi*o.MnozstviVObalu)
	FROM hvw_ExtTabObalyPZ o
	WHERE o.IDPohybyZbozi=pz.ID
	),0.0)
) nezabaleno
 INNER JOIN TabPohybyZbozi pzK on pzK.ID=pz.IDPrikaz and pz.TypVyrobnihoDokladu=7 
 INNER JOIN TabDokladyZbozi dzK on dzK.ID=pzk.IDDoklad 
 INNER JOIN TabParKontr parK on parK.IDDoklad=CASE WHEN dzK.DruhPohybuZbo=11 THEN dzK.ID ELSE (SELECT CASE WHEN MIN(ISNULL(PK.IDDoklad,-1))=MAX(ISNULL(PK.IDDoklad,-2)) THEN MAX(PK.IDDoklad) END FROM TabPohybyZbozi PZ LEFT OUTER JOIN TabPohybyZbozi PK ON (PK.ID=PZ.IDPrikaz AND PZ.TypVyrobnihoDokladu IN (7,8)) WHERE PZ.IDDoklad=dzK.ID AND PZ.JeObal=0) END 
 INNER JOIN TabParPolKontr ppk on ppk.IDPolozka=CASE WHEN pzK.TypVyrobnihoDokladu IN (7,8) THEN pzK.IDPrikaz ELSE pzK.ID END
WHERE  pz.IDDoklad=500 AND nezabaleno.Mnozstvi>0.0 and pz.JeObal=0 
-- labels of a package
 SELECT CisloBaliku, BatchNumber 
 FROM ExtStitkyObalu 
 WHERE IDExtTabObalyPZ=7

-- pallets
SELECT IDObal=MIN(o.ID) ,BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), StitekPrvni=ISNULL(o.StitekPrvni, ''), StitekPosledni=ISNULL(o.StitekPosledni,''), Mnozstvi=MAX(o.Mnozstvi), NazevObaluBuyer=MAX(kzobal.Nazev3), IDPZ=0, IDPal=0
FROM hvw_ExtTabObalyPZ o
LEFT JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi
LEFT JOIN TabVyrCS vc on vc.ID=o.IDVyrCS
left join TabKmenZbozi kzobal on kzobal.ID=o.IDObalu
WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) in ('G') AND pz.IDDoklad=500
GROUP BY ISNULL(o.Lessar_715_13_LabelIndicator,''), ISNULL(o.StitekPrvni, ''), ISNULL(o.StitekPosledni,'')
UNION ALL
SELECT IDObal=o.ID ,BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), StitekPrvni=ISNULL(o.StitekPrvni, ''), StitekPosledni=ISNULL(o.StitekPosledni,''), o.Mnozstvi, NazevObaluBuyer=kzobal.Nazev3 , IDPZ=pz.ID, IDPal=o.ID --, Sarze=vc.Nazev1
FROM hvw_ExtTabObalyPZ o
LEFT JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi
LEFT JOIN TabVyrCS vc on vc.ID=o.IDVyrCS
left join TabKmenZbozi kzobal on kzobal.ID=o.IDObalu
WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) in ('M' ) AND pz.IDDoklad=500

-- content of the mixed pallet
SELECT IDObal=o.ID,BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), StitekPrvni=ISNULL(o.StitekPrvni, ''), StitekPosledni=ISNULL(o.StitekPosledni,''), o.Mnozstvi, o.MnozstviVObalu, NazevObaluBuyer=kzobal.Nazev3, Sarze=vc.Nazev1
       ,PaletaTyp=paleta.Lessar_715_13_LabelIndicator, PaletaStitekOd=paleta.StitekPrvni, PaletaStitekDo=paleta.StitekPosledni, IDPohyb=pz.ID 
,mj=ISNULL(mje._EDIFV_MJ, N'PCE') 
FROM hvw_ExtTabObalyPZ o
INNER JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi
 LEFT JOIN TabMJ mj on mj.kod=pz.Mj 
 LEFT JOIN TabMJ_EXT mje on mje.id=mj.ID 
LEFT JOIN TabVyrCS vc on vc.ID=o.IDVyrCS
left join TabKmenZbozi kzobal on kzobal.ID=o.IDObalu
OUTER APPLY (
	SELECT TOP 1 *
	FROM hvw_ExtTabObalyPZ op 
	WHERE op.IDPohybyZbozi=o.IDPohybyZbozi AND op.Poradi<o.Poradi AND RTRIM( op.Lessar_715_13_LabelIndicator ) in ('M', 'G')
	ORDER BY op.Poradi DESC
) as paleta
WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) not in ('M', 'G') and paleta.ID IS NOT NULL 
	   AND  pz.IDDoklad=500 AND RTRIM(paleta.Lessar_715_13_LabelIndicator)='G' AND ISNULL(paleta.StitekPrvni,'')=N'000000301' AND ISNULL(paleta.StitekPosledni,'') = N'000000301' 
ORDER BY o.Poradi ASC
-- labels of a package on a pallet
 SELECT CisloBaliku, BatchNumber 
  FROM ExtStitkyObalu 
  WHERE IDExtTabObalyPZ=14

-- content of a pallet
SELECT IDObal=o.ID,BalikTyp=ISNULL(o.Lessar_715_13_LabelIndicator,''), StitekPrvni=ISNULL(o.StitekPrvni, ''), StitekPosledni=ISNULL(o.StitekPosledni,''), o.Mnozstvi, o.MnozstviVObalu, NazevObaluBuyer=kzobal.Nazev3, Sarze=vc.Nazev1
       ,PaletaTyp=paleta.Lessar_715_13_LabelIndicator, PaletaStitekOd=paleta.StitekPrvni, PaletaStitekDo=paleta.StitekPosledni, IDPohyb=pz.ID 
,mj=ISNULL(mje._EDIFV_MJ, N'PCE') 
FROM hvw_ExtTabObalyPZ o
INNER JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi
 LEFT JOIN TabMJ mj on mj.kod=pz.Mj 
 LEFT JOIN TabMJ_EXT mje on mje.id=mj.ID 
LEFT JOIN TabVyrCS vc on vc.ID=o.IDVyrCS
left join TabKmenZbozi kzobal on kzobal.ID=o.IDObalu
OUTER APPLY (
	SELECT TOP 1 *
	FROM hvw_ExtTabObalyPZ op 
	WHERE op.IDPohybyZbozi=o.IDPohybyZbozi AND op.Poradi<o.Poradi AND RTRIM( op.Lessar_715_13_LabelIndicator ) in ('M', 'G')
	ORDER BY op.Poradi DESC
) as paleta
WHERE  RTRIM(o.Lessar_715_13_LabelIndicator) not in ('M', 'G') and paleta.ID IS NOT NULL 
    AND  pz.ID=1001 AND paleta.ID=9001
ORDER BY o.Poradi ASC
-- line
 SELECT Poradi=ISNULL(pz.Poradi,0), pz.id, ppk.ExtCisloZbozi, CisloZbozi=pz.SkupZbo+pz.RegCis, pz.Mnozstvi, mj=ISNULL(mje._EDIFV_MJ, N''), PozadDatDod=ISNULL(pz.PozadDatDod, dz.Splatnost ), o.mistovykladky  
 ,ExtCisloKontraktu=ISNULL( ParK.ExtCisloKontraktu, '' ), ObvyklaZemePuvodu=ISNULL(kz.ObvyklaZemePuvodu,'')  
 FROM TabPohybyZbozi pz 
 INNER JOIN TabStavSkladu ss on ss.ID = pz.IDZboSklad  
 INNER JOIN TabKmenZbozi kz on kz.ID = ss.IDKmenZbozi 
 INNER JOIN TabDokladyZbozi dz on dz.ID=pz.IDDoklad 
 INNER JOIN TabOdvolavky o on  o.IDPolKontraktu=pz.IDPrikaz AND pz.TypVyrobnihoDokladu IN (7,8) 
							AND (ISNULL(pz.DokladPrikazu,0)<=0 AND o.aktivni=1 AND o.Jemna=CASE WHEN pz.DokladPrikazu=-1 THEN 1 ELSE 0 END OR  o.ID=pz.DokladPrikazu)
 LEFT JOIN TabMJ mj on mj.kod=pz.Mj 
 LEFT JOIN TabMJ_EXT mje on mje.id=mj.ID 
 INNER JOIN TabPohybyZbozi pzK on pzK.ID=pz.IDPrikaz and pz.TypVyrobnihoDokladu=7 
 INNER JOIN TabDokladyZbozi dzK on dzK.ID=pzk.IDDoklad 
 INNER JOIN TabParKontr parK on parK.IDDoklad=CASE WHEN dzK.DruhPohybuZbo=11 THEN dzK.ID ELSE (SELECT CASE WHEN MIN(ISNULL(PK.IDDoklad,-1))=MAX(ISNULL(PK.IDDoklad,-2)) THEN MAX(PK.IDDoklad) END FROM TabPohybyZbozi PZ LEFT OUTER JOIN TabPohybyZbozi PK ON (PK.ID=PZ.IDPrikaz AND PZ.TypVyrobnihoDokladu IN (7,8)) WHERE PZ.IDDoklad=dzK.ID AND PZ.JeObal=0) END 
 INNER JOIN TabParPolKontr ppk on ppk.IDPolozka=CASE WHEN pzK.TypVyrobnihoDokladu IN (7,8) THEN pzK.IDPrikaz ELSE pzK.ID END
 WHERE pz.ID=1001

SELECT Poradi=ISNULL(pze._Lessar_PoradoveCislo, pz.Poradi)
,id=pz.id
,ExtCisloZbozi=CASE WHEN COE._Lessar_VynechatMezeru714_03=1 THEN ' ' ELSE '' END + ppk.ExtCisloZbozi
,CisloZbozi=pz.SkupZbo+pz.RegCis
,Mnozstvi=ISNULL(vcp0.Mnozstvi, pz.Mnozstvi)
,mj=ISNULL(mje._EDIFV_MJ, N'PCE')
,PozadDatDod=ISNULL(pz.PozadDatDod, dz.Splatnost )
,mistovykladky=o.mistovykladky
,ExtCisloKontraktu=ISNULL( ParK.ExtCisloKontraktu, '' )
,ObvyklaZemePuvodu=CASE WHEN RTRIM(ISNULL(kz.ObvyklaZemePuvodu,''))='' THEN 'CZ' ELSE upper(ISNULL(kz.ObvyklaZemePuvodu,'CZ')) END
,Nazev1=kz.Nazev1
,PoradovaCislo=ISNULL(ISNULL(pzke._Lessar_PoradoveCislo, pzk.Poradi ),0)
,Lessar_CodeUsage_714015=ISNULL(pzke._Lessar_CodeUsage_714015,'')
,VDA4987_CodeUsage=CASE ISNULL(pzke._Lessar_CodeUsage_714015,'') WHEN 'E' THEN '12' WHEN 'M' THEN '17' ELSE '11' END
,hmotnost=kz.hmotnost
,GenerationStatus=ISNULL(pze._Lessar_GenerationStatus, '')
,ROHS=ISNULL(kze._ROHS, '2019/65/EU')
,Batch1=ISNULL(vyrCis.VyrobiCislo, '')
,Nazev2=kz.Nazev2
,Batch1DatPorizeni=ISNULL(vyrCis.DatPorizeni,0)
,Batch1DatExpirace=ISNULL(vyrCis.DatExpirace,0)
,_DESADV_PoradoveCislo=ISNULL(pzke._DESADV_PoradoveCislo, '')
FROM TabPohybyZbozi pz
LEFT JOIN TabVyrCP vcp0 on vcp0.IDPolozkaDokladu = pz.id AND vcp0.Mnozstvi>0.0  AND 1=0 
 LEFT JOIN TabVyrCS vcs0 on vcs0.ID = vcp0.IDVyrCis
 LEFT JOIN TabPohybyZbozi_EXT pze on pze.ID=pz.ID 
OUTER APPLY (SELECT TOP 1 VyrobiCislo = vcs.nazev1, vcs.DatPorizeni, vcs.DatExpirace
FROM TabVyrCP vcp
inner join TabVyrCS vcs on vcs.ID = vcp.IDVyrCis
WHERE (vcp.IDPolozkaDokladu = pz.id AND vcp0.ID IS NULL) OR (vcp.ID=vcp0.ID AND vcp0.ID IS NOT NULL)) vyrCis
 INNER JOIN TabStavSkladu ss on ss.ID=pz.IDZboSklad 
 INNER JOIN TabKmenZbozi kz on kz.ID=ss.IDKmenZbozi 
 LEFT JOIN TabKmenZbozi_EXT kze on kze.ID=kz.ID
 INNER JOIN TabDokladyZbozi dz on dz.ID=pz.IDDoklad 
 LEFT JOIN TabCisOrg CO on CO.CisloOrg=dz.CisloOrg 
 LEFT JOIN TabCisOrg_EXT COE on COE.ID=CO.ID 
 INNER JOIN TabOdvolavky o on  o.IDPolKontraktu=pz.IDPrikaz AND pz.TypVyrobnihoDokladu IN (7,8) 
							AND (ISNULL(pz.DokladPrikazu,0)<=0 AND o.aktivni=1 AND o.Jemna=CASE WHEN pz.DokladPrikazu=-1 THEN 1 ELSE 0 END OR  o.ID=pz.DokladPrikazu)
 LEFT JOIN TabMJ mj on mj.kod=pz.Mj 
 LEFT JOIN TabMJ_EXT mje on mje.id=mj.ID 
 INNER JOIN TabPohybyZbozi pzK on pzK.ID=pz.IDPrikaz and pz.TypVyrobnihoDokladu=7 
 INNER JOIN TabDokladyZbozi dzK on dzK.ID=pzk.IDDoklad 
 INNER JOIN TabParKontr parK on parK.IDDoklad=CASE WHEN dzK.DruhPohybuZbo=11 THEN dzK.ID ELSE (SELECT CASE WHEN MIN(ISNULL(PK.IDDoklad,-1))=MAX(ISNULL(PK.IDDoklad,-2)) 
THEN MAX(PK.IDDoklad) END FROM TabPohybyZbozi PZ LEFT OUTER JOIN TabPohybyZbozi PK ON (PK.ID=PZ.IDPrikaz 
AND PZ.TypVyrobnihoDokladu IN (7,8)) WHERE PZ.IDDoklad=dzK.ID AND PZ.JeObal=0) END 
 INNER JOIN TabParPolKontr ppk on ppk.IDPolozka=CASE WHEN pzK.TypVyrobnihoDokladu IN (7,8) THEN pzK.IDPrikaz ELSE pzK.ID END
 LEFT JOIN TabPohybyZbozi_EXT pzke on pzke.ID=pzk.ID 
WHERE  pz.IDDoklad=500
ORDER BY ISNULL(pze._Lessar_PoradoveCislo, pz.Poradi) ASC, pz.ID ASC 

SELECT BalikTyp=o.Lessar_715_13_LabelIndicator
,StitekPrvni=o.StitekPrvni
,StitekPosledni=o.StitekPosledni
,Mnozstvi=CASE WHEN  o.Lessar_715_13_LabelIndicator=N'G' THEN ISNULL(mnozstviG.MnozstviG, o.Mnozstvi) ELSE o.Mnozstvi END
,NazevObaluBuyer=kzobal.Nazev3
,Sarze=vc.Nazev1
,MnozstviVObalu=o.MnozstviVObalu
,IDDoklad=pz.IDDoklad
,ID=pz.ID
,IDObalu=CASE WHEN o.Lessar_715_13_LabelIndicator=N'G' THEN ISNULL(-convert(int,right(o.StitekPrvni,9)), o.ID) ELSE o.ID END
,_PackagingCode=ISNULL(kzobalE._PackagingCode,'AAA')
,hmotnost=kzobal.hmotnost
,Stohovatelnost=ISNULL(o.Stohovatelnost, 0)
,_Lessar_PropertyCode_715015=isnull(kzobalE._Lessar_PropertyCode_715015,'')
,_Lessar_PackagingCode_715014=isnull(kzobalE._Lessar_PackagingCode_715014,'')
,IDKZObal=kzobal.ID
,SarzeDatPorizeni=ISNULL(vc.DatPorizeni,0)
,SarzeDatExpirace=ISNULL(vc.DatExpirace,0)
FROM hvw_ExtTabObalyPZ o
LEFT JOIN TabPohybyZbozi pz on pz.ID=o.IDPohybyZbozi
OUTER APPLY (SELECT MnozstviG=MAX(O1.Mnozstvi)
FROM hvw_ExtTabObalyPZ O1
INNER JOIN TabPohybyZbozi pz1 on pz1.ID=O1.IDPohybyZbozi
WHERE pz1.IDDoklad=pz.IDDoklad AND O1.Lessar_715_13_LabelIndicator='G' AND O1.StitekPrvni=O.StitekPrvni) mnozstviG
LEFT JOIN TabVyrCS vc on vc.ID=o.IDVyrCS
left join TabKmenZbozi kzobal on kzobal.ID=o.IDObalu
left join TabKmenZbozi_EXT kzobalE on kzobalE.ID=kzobal.ID
WHERE  pz.IDDoklad=500
ORDER BY pz.ID ASC, o.Poradi ASC 

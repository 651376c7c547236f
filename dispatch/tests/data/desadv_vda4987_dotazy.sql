-- unloading point of the note (the call-offs' stock location known)
SELECT mistovykladky=max(ISNULL(  (CASE WHEN ISNULL(oe._VDA_StockLocation, '') = '' THEN o.mistovykladky ELSE oe._VDA_StockLocation END)  ,'')) 
FROM TabPohybyZbozi pz
INNER JOIN TabOdvolavky o on  o.IDPolKontraktu=pz.IDPrikaz AND pz.TypVyrobnihoDokladu IN (7,8) 
							AND (ISNULL(pz.DokladPrikazu,0)<=0 AND o.aktivni=1 AND o.Jemna=CASE WHEN pz.DokladPrikazu=-1 THEN 1 ELSE 0 END OR  o.ID=pz.DokladPrikazu)
LEFT JOIN TabOdvolavky_EXT oe on oe.ID=o.ID 
WHERE /*ISNULL(o.mistovykladky,'')<>'' AND*/ pz.IDDoklad=500
-- unloading point of the note (no stock location)
SELECT mistovykladky=max(ISNULL( o.mistovykladky ,'')) 
FROM TabPohybyZbozi pz
INNER JOIN TabOdvolavky o on  o.IDPolKontraktu=pz.IDPrikaz AND pz.TypVyrobnihoDokladu IN (7,8) 
							AND (ISNULL(pz.DokladPrikazu,0)<=0 AND o.aktivni=1 AND o.Jemna=CASE WHEN pz.DokladPrikazu=-1 THEN 1 ELSE 0 END OR  o.ID=pz.DokladPrikazu)
LEFT JOIN TabOdvolavky_EXT oe on oe.ID=o.ID 
WHERE /*ISNULL(o.mistovykladky,'')<>'' AND*/ pz.IDDoklad=500
-- transport order number (type 24, the warehouse firm)
SELECT dze._TransportOrderNum 
FROM TabDokladyZbozi dz
INNER JOIN TabDokladyZbozi_EXT dze on dze.ID=dz.ID 
WHERE dz.ID=500

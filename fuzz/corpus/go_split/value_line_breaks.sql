-- cislo faktury misto dodakuSELECT @Poznamka=N'prvni
GOdruha
konec'GO
UPDATE x SET a=1

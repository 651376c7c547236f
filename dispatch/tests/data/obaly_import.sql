BEGIN TRY BEGIN TRANSACTION
DECLARE @IDObalu int
DELETE FROM hvw_ExtStitkyObalu WHERE IDExtTabObalyPZ IN (SELECT o.ID FROM ExtTabObalyPZ o INNER JOIN TabPohybyZbozi pz ON pz.ID=o.IDPohybyZbozi WHERE pz.IDDoklad=700)
DELETE FROM ExtTabObalyPZ WHERE ID IN (SELECT o.ID FROM ExtTabObalyPZ o INNER JOIN TabPohybyZbozi pz ON pz.ID=o.IDPohybyZbozi WHERE pz.IDDoklad=700)
INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(Poradi),0)+1, 7001, 1775, NULL, 4, N'S', 2, 0 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=7001
SET @IDObalu=SCOPE_IDENTITY()
INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku,Rok) VALUES(@IDObalu,N'1001',datepart(year,GetDate()))
INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku,Rok) VALUES(@IDObalu,N'1002',datepart(year,GetDate()))
INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(Poradi),0)+1, 7002, 951, NULL, 1, N'x''); DROP TABLE ExtTabObalyPZ --', 0, 0 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=7002
SET @IDObalu=SCOPE_IDENTITY()
INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(Poradi),0)+1, 7001, 900, NULL, 1, N'M', 0, 0 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=7001
SET @IDObalu=SCOPE_IDENTITY()
INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku,Rok) VALUES(@IDObalu,N'2001',datepart(year,GetDate()))
INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(Poradi),0)+1, 7001, 1775, NULL, 2, N'S', 2.5, 0 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=7001
SET @IDObalu=SCOPE_IDENTITY()
INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku,Rok) VALUES(@IDObalu,N'1003',datepart(year,GetDate()))
INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(Poradi),0)+1, 7001, 950, NULL, 1, N'', 0, 0 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=7001
SET @IDObalu=SCOPE_IDENTITY()
INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(Poradi),0)+1, 7002, 901, NULL, 1, N'G', 0, 0 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=7002
SET @IDObalu=SCOPE_IDENTITY()
INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku,Rok) VALUES(@IDObalu,N'2003',datepart(year,GetDate()))
INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(Poradi),0)+1, 7001, 901, NULL, 1, N'G', 0, 0 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=7001
SET @IDObalu=SCOPE_IDENTITY()
INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku,Rok) VALUES(@IDObalu,N'2003',datepart(year,GetDate()))
INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(Poradi),0)+1, 7002, 1776, NULL, 2, N'S', 2, 0 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=7002
SET @IDObalu=SCOPE_IDENTITY()
INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku,Rok) VALUES(@IDObalu,N'1004',datepart(year,GetDate()))
INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(Poradi),0)+1, 7001, 1775, NULL, 2, N'S', 2, 0 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=7001
SET @IDObalu=SCOPE_IDENTITY()
INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku,Rok) VALUES(@IDObalu,N'1005',datepart(year,GetDate()))
INSERT INTO ExtTabObalyPZ(Poradi, IDPohybyZbozi, IDObalu, IDVyrCS, Mnozstvi, Lessar_715_13_LabelIndicator, MnozstviVObalu, Stohovatelnost) SELECT ISNULL(MAX(Poradi),0)+1, 7002, 1776, NULL, 2, N'S', 2, 0 FROM ExtTabObalyPZ WHERE IDPohybyZbozi=7002
SET @IDObalu=SCOPE_IDENTITY()
INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku,Rok) VALUES(@IDObalu,N'1006',datepart(year,GetDate()))
COMMIT END TRY BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH

BEGIN TRY BEGIN TRANSACTION
DELETE FROM hvw_ExtStitkyObalu WHERE IDExtTabObalyPZ in (select o.ID FROM #OznRadky t inner join tabpohybyzbozi pz on pz.iddoklad=t.id inner join hvw_ExtTabObalyPZ o on o.IDPohybyZbozi=pz.ID)
IF EXISTS(SELECT * FROM hvw_ExtStitkyObalu WHERE IDExtTabObalyPZ IN (select o.ID FROM #OznRadky t inner join tabpohybyzbozi pz on pz.iddoklad=t.id inner join hvw_ExtTabObalyPZ o on o.IDPohybyZbozi=pz.ID))
BEGIN
RAISERROR(N'Na některé z balení jsou již štítky vygenerované',16,1)
RETURN
END
DECLARE @ID int, @MnozstviBaleni int, @Rok int, @CisloBaliku int, @Zamek int
DECLARE cBaleni CURSOR FAST_FORWARD LOCAL FOR
SELECT o.ID, Convert(int,o.Mnozstvi), Year(dz.DatPorizeni)
FROM hvw_ExtTabObalyPZ o
INNER JOIN TabPohybyZbozi pz ON pz.ID=o.IDPohybyZbozi
INNER JOIN TabDokladyZbozi dz ON dz.ID=pz.IDDoklad
WHERE o.ID IN (select o.ID FROM #OznRadky t inner join tabpohybyzbozi pz on pz.iddoklad=t.id inner join hvw_ExtTabObalyPZ o on o.IDPohybyZbozi=pz.ID)
OPEN cBaleni
FETCH NEXT FROM cBaleni INTO @ID, @MnozstviBaleni, @Rok
WHILE @@FETCH_STATUS=0
BEGIN
BEGIN TRANSACTION
EXEC @Zamek=sp_getapplock @Resource=N'Lessar_CislovaniStitku', @LockMode=N'Exclusive', @LockOwner=N'Transaction', @LockTimeout=30000
IF @Zamek<0
BEGIN
IF @@TRANCOUNT>0 ROLLBACK
RAISERROR(N'Čísla štítků právě přiděluje jiný uživatel. Zopakujte akci později.',16,1)
RETURN
END
SELECT @CisloBaliku=ISNULL((SELECT Max(Convert(int,s.CisloBaliku)) FROM hvw_ExtStitkyObalu s WHERE s.Rok=@Rok),0)
WHILE @MnozstviBaleni>0
BEGIN
BEGIN TRY
INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku, Rok) VALUES(@ID, Convert(nvarchar,@CisloBaliku+@MnozstviBaleni), @Rok)
END TRY
BEGIN CATCH
IF @@TRANCOUNT>0 ROLLBACK
RAISERROR(N'Chyba při generování štítku',16,1)
RETURN
END CATCH
SET @MnozstviBaleni=@MnozstviBaleni-1
END
COMMIT
FETCH NEXT FROM cBaleni INTO @ID, @MnozstviBaleni, @Rok
END
CLOSE cBaleni
DEALLOCATE cBaleni
COMMIT END TRY BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH

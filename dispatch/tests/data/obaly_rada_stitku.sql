BEGIN TRY BEGIN TRANSACTION
DECLARE @Zamek int, @CisloBaliku int
EXEC @Zamek=sp_getapplock @Resource=N'Lessar_CislovaniStitku', @LockMode=N'Exclusive', @LockOwner=N'Transaction', @LockTimeout=30000
IF @Zamek<0
BEGIN
IF @@TRANCOUNT>0 ROLLBACK
RAISERROR(N'Čísla štítků právě přiděluje jiný uživatel. Zopakujte akci později.',16,1)
RETURN
END
IF EXISTS(SELECT * FROM hvw_ExtStitkyObalu s WHERE s.Rok=2026 AND Convert(int,s.CisloBaliku) BETWEEN 500 AND 502)
RAISERROR(N'Čísla štítků 500 až 502 jsou v roce 2026 již zčásti použita. Štítky nebyly vygenerovány.',16,1)
SET @CisloBaliku=502
WHILE @CisloBaliku>=500
BEGIN
BEGIN TRY
INSERT INTO hvw_ExtStitkyObalu(IDExtTabObalyPZ,CisloBaliku, Rok) VALUES(12, Convert(nvarchar,@CisloBaliku), 2026)
END TRY
BEGIN CATCH
IF @@TRANCOUNT>0 ROLLBACK
RAISERROR(N'Chyba při generování štítku',16,1)
RETURN
END CATCH
SET @CisloBaliku=@CisloBaliku-1
END
COMMIT END TRY BEGIN CATCH IF @@TRANCOUNT>0 ROLLBACK; THROW; END CATCH

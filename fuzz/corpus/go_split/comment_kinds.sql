/*/ a
-- */
GO
*/ B
GO
C
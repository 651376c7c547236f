SELECT slouceni=ISNULL(coe._SlouceniBaleni,0) 
FROM TabDokladyZbozi dz 
INNER JOIN TabCisOrg co on co.CisloOrg=dz.CisloOrg 
INNER JOIN TabCisOrg_EXT coe on coe.ID=co.ID 
WHERE dz.ID=700
  AND ISNULL(coe._SlouceniBaleni,0)=1 

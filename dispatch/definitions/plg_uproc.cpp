// The stored procedure that copies packaging rows, and the change scripts.
#include "dispatch/definitions/definice_lessar.h"

namespace lessar {

using namespace plg;

std::vector<TplgUlozenaProcedura> ProceduryLessar() {
    std::vector<TplgUlozenaProcedura> p(2);  // entry 0 stays empty
    // Copies the packaging rows listed in #OznIDTabObaly (column ID), in ascending Poradi, to the
    // target line (their own line when none is given), @PocetOpakovani times; each copy is
    // placed after the highest Poradi of its target line.
    p[1].Text =
        "CREATE PROCEDURE dbo.zep_KopieObaluDoPolozkyPohybuZbozi\r"
        "@IDPohybyZboziCil INT = NULL,\r"
        "@PocetOpakovani INT = 1\r"
        "AS\r"
        "SET NOCOUNT ON\r"
        "DECLARE @Opakovani INT, @ID INT, @IDCil INT, @Poradi INT\r"
        "SET @Opakovani = 0\r"
        "WHILE @Opakovani < @PocetOpakovani\r"
        "BEGIN\r"
        "  SET @Opakovani = @Opakovani + 1\r"
        "  DECLARE CurObaly CURSOR LOCAL FAST_FORWARD FOR\r"
        "    SELECT o.ID FROM ExtTabObalyPZ o\r"
        "    WHERE o.ID IN (SELECT ID FROM #OznIDTabObaly)\r"
        "    ORDER BY o.Poradi ASC\r"
        "  OPEN CurObaly\r"
        "  FETCH NEXT FROM CurObaly INTO @ID\r"
        "  WHILE @@FETCH_STATUS = 0\r"
        "  BEGIN\r"
        "    SELECT @IDCil = ISNULL(@IDPohybyZboziCil, IDPohybyZbozi) FROM ExtTabObalyPZ WHERE ID = @ID\r"
        "    SELECT @Poradi = ISNULL(MAX(Poradi), 0) + 1 FROM ExtTabObalyPZ WHERE IDPohybyZbozi = @IDCil\r"
        "    INSERT ExtTabObalyPZ(IDPohybyZbozi, Poradi, Mnozstvi, Lessar_715_13_LabelIndicator, IDObalu,"
        " MnozstviVObalu, Stohovatelnost)\r"
        "    SELECT @IDCil, @Poradi, Mnozstvi, Lessar_715_13_LabelIndicator, IDObalu, MnozstviVObalu,"
        " Stohovatelnost\r"
        "    FROM ExtTabObalyPZ WHERE ID = @ID\r"
        "    FETCH NEXT FROM CurObaly INTO @ID\r"
        "  END\r"
        "  CLOSE CurObaly\r"
        "  DEALLOCATE CurObaly\r"
        "END";
    return p;
}

std::vector<TplgZmenovySkript> ZmenyLessar() {
    std::vector<TplgZmenovySkript> z(3);
    z[0].PlatiOd = 0x0000010020050210;  // the required empty entry
    // The quantity per package. The column is added with its defined type at once: the next
    // script fills it with fractional quantities, which an integer column would cut off.
    z[1].PlatiOd = 0x0000100201500108;
    z[1].Skript =
        "IF COLUMNPROPERTY(OBJECT_ID('ExtTabObalyPZ','U'),'MnozstviVObalu','AllowsNull') IS  NULL\r"
        "ALTER TABLE ExtTabObalyPZ ADD MnozstviVObalu numeric(19,6) not null default 0.0";
    // Quantity per package from the host's packaging definition of the line's stock item,
    // only while no row has one yet.
    z[2].PlatiOd = 0x0000100201500109;
    z[2].Skript =
        "IF NOT EXISTS(SELECT * FROM ExtTabObalyPZ WHERE MnozstviVObalu<>0.0)\r"
        "UPDATE o SET MnozstviVObalu=CASE WHEN ob.Mnozstvi>=0.001 THEN ob.Mnozstvi ELSE 0.0 END\r"
        "FROM ExtTabObalyPZ o\r"
        "INNER JOIN TabPohybyZbozi pz ON pz.ID=o.IDPohybyZbozi\r"
        "INNER JOIN TabStavSkladu ss ON ss.ID=pz.IDZboSklad\r"
        "INNER JOIN TabObaly ob ON ob.IDZbozi=ss.IDKmenZbozi AND ob.IDObal=o.IDObalu";
    return z;
}

}  // namespace lessar

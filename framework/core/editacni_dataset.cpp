/*
 * Implements the editor's dataset (TplgQuery) and its fields (TplgPole). Each field holds the
 * current edit-buffer value. Each stored row is a vector with one Variant per field, in the order
 * the fields were added. nactiRadek copies a row into the fields, and Post copies the fields back
 * into a row. Every write goes through SetValue: prevod converts the value to the field's kind,
 * then zmenaPole sets Modified and runs OnChange. Because rows are positional, fields may only be
 * added while the dataset is closed.
 */
#include "framework/core/editacni_dataset.h"

#include <limits>
#include <stdexcept>

#include "framework/core/general/general.h"
#include "framework/definitions/definice.h"

namespace plg {

using platform::Variant;

namespace {

// Raises std::runtime_error, not platform::VariantError, so the catch in prevod lets it pass
// straight out to the caller.
[[noreturn]] void neplatnaHodnota(const std::string& text, const std::string& pole) {
    throw std::runtime_error("Hodnota \"" + text + "\" není platná pro pole " + pole + ".");
}

}  // namespace

// ---- TplgPole ---------------------------------------------------------------------------------

TplgPole::TplgPole(TplgQuery& dataset, std::string jmeno, TplgTypPole typ, int velikost)
    : FDataset(dataset), FJmeno(std::move(jmeno)), FTyp(typ), FVelikost(velikost) {}

bool TplgPole::JeRetezec() const {
    return FTyp == TplgTypPole::String || FTyp == TplgTypPole::Memo || FTyp == TplgTypPole::WideString ||
           FTyp == TplgTypPole::WideMemo;
}

bool TplgPole::JeCiselne() const {
    return FTyp == TplgTypPole::Integer || FTyp == TplgTypPole::LargeInt || FTyp == TplgTypPole::SmallInt ||
           FTyp == TplgTypPole::Byte || FTyp == TplgTypPole::Float;
}

// Null or Empty always becomes null. Any other value is converted to the field's kind. A Variant
// conversion failure is turned into the message naming the value and the field.
Variant TplgPole::prevod(const Variant& v) const {
    if (v.isNullOrEmpty()) return Variant::null();
    try {
        switch (FTyp) {
        case TplgTypPole::Integer:
            return Variant(v.toInt());
        case TplgTypPole::LargeInt:
            return Variant(v.toInt64());
        case TplgTypPole::SmallInt:
        case TplgTypPole::Byte: {
            const std::int32_t i = v.toInt();
            // Range check after the 32-bit conversion. For example, 300 into a Byte field or 40000
            // into a SmallInt field raises, while -32768 into a SmallInt field passes.
            const bool mimo = FTyp == TplgTypPole::Byte ? (i < 0 || i > 255) : (i < -32768 || i > 32767);
            if (mimo) neplatnaHodnota(v.toString(), FJmeno);
            return Variant(i);
        }
        case TplgTypPole::Boolean:
            return Variant(v.toBool());
        case TplgTypPole::String:
        case TplgTypPole::Memo:
        case TplgTypPole::WideString:
        case TplgTypPole::WideMemo:
            return Variant(v.toString());
        case TplgTypPole::Blob:
            return Variant(v.toBytes());
        case TplgTypPole::DateTime:
        case TplgTypPole::Time:
            return Variant(v.toDateTime());
        case TplgTypPole::Float:
            return Variant(v.toDouble());
        }
    } catch (const platform::VariantError&) {
        // Byte values are reported as "(binární)" rather than as raw text.
        neplatnaHodnota(v.type() == Variant::Type::Bytes ? std::string("(binární)") : v.toString(), FJmeno);
    }
    // Reached only for a kind the switch does not list.
    return Variant::null();
}

// Allowed only in Edit or Insert state. Modified is set and OnChange runs even when the new value
// equals the old one.
void TplgPole::SetValue(const Variant& v) {
    if (!FDataset.VEditaci())
        throw std::runtime_error("Pole " + FJmeno + " nelze změnit: záznam není v editaci.");
    FHodnota = prevod(v);
    FDataset.zmenaPole(*this);
}

std::string TplgPole::AsString() const {
    if (IsNull()) return {};
    switch (FTyp) {
    case TplgTypPole::Boolean: {
        // DisplayValues "A;N" shows "A" for true and "N" for false. Without a semicolon the text
        // is "True" or "False".
        const auto strednik = DisplayValues.find(';');
        if (strednik != std::string::npos)
            return FHodnota.toBool() ? DisplayValues.substr(0, strednik) : DisplayValues.substr(strednik + 1);
        return FHodnota.toBool() ? "True" : "False";
    }
    case TplgTypPole::Float:
        return FloatNaTextTecka(FHodnota.toDouble());
    case TplgTypPole::DateTime:
    case TplgTypPole::Time:
        return FHodnota.toDateTime().toText();
    case TplgTypPole::Blob: {
        const platform::Bytes b = FHodnota.toBytes();
        // The raw bytes, unchanged, as a string.
        return std::string(b.begin(), b.end());
    }
    default:
        return FHodnota.toString();
    }
}

void TplgPole::SetAsString(const std::string& text) {
    // String kinds keep the text as it stands, so an empty text stores an empty string, not null.
    if (JeRetezec()) {
        SetValue(Variant(text));
        return;
    }
    if (text.empty()) {
        Clear();
        return;
    }
    switch (FTyp) {
    case TplgTypPole::Float: {
        double d = 0;
        if (!TextNaFloat(text, d)) neplatnaHodnota(text, FJmeno);
        SetValue(Variant(d));
        return;
    }
    case TplgTypPole::Boolean: {
        const auto strednik = DisplayValues.find(';');
        // Either half of DisplayValues is matched ignoring case. Any other text is left to
        // Variant's own bool conversion in prevod, which raises if it cannot read it.
        if (strednik != std::string::npos && JmenaShodna(text, DisplayValues.substr(0, strednik))) {
            SetValue(Variant(true));
        } else if (strednik != std::string::npos && JmenaShodna(text, DisplayValues.substr(strednik + 1))) {
            SetValue(Variant(false));
        } else {
            SetValue(Variant(text));
        }
        return;
    }
    case TplgTypPole::DateTime:
    case TplgTypPole::Time: {
        const auto d = platform::DateTime::parse(text);
        if (!d) neplatnaHodnota(text, FJmeno);
        SetValue(Variant(*d));
        return;
    }
    default:
        SetValue(Variant(text));
    }
}

// A handler replaces the default entirely; AsString is not called when OnGetText is set.
std::string TplgPole::Text() const { return OnGetText ? OnGetText(*this) : AsString(); }

void TplgPole::SetText(const std::string& text) {
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetAsString(text);
}

// ---- TplgQuery --------------------------------------------------------------------------------

TplgPole& TplgQuery::PridejPole(std::string jmeno, TplgTypPole typ, int velikost) {
    // Rows store values by field position, so adding a field to an open dataset would misalign
    // every stored row.
    if (Active()) throw std::logic_error("Pole lze přidat jen do zavřeného datasetu.");
    // The field sits behind a unique_ptr, so the returned reference stays valid when later fields
    // are added.
    FPole.push_back(std::make_unique<TplgPole>(*this, std::move(jmeno), typ, velikost));
    return *FPole.back();
}

TplgPole* TplgQuery::FindField(std::string_view jmeno) const {
    // The first field whose name matches wins.
    for (const auto& p : FPole)
        if (JmenaShodna(p->FieldName(), jmeno)) return p.get();
    return nullptr;
}

TplgPole& TplgQuery::FieldByName(std::string_view jmeno) const {
    if (TplgPole* p = FindField(jmeno)) return *p;
    throw std::runtime_error("Pole " + std::string(jmeno) + " nebylo nalezeno.");
}

void TplgQuery::Open() {
    if (Active()) return;
    FStav = Stav::Prochazeni;
    // Loads row 0, or empties the buffer when there are no rows.
    First();
}

void TplgQuery::Close() {
    FStav = Stav::Neaktivni;
    FRadky.clear();
    FAktualni = -1;
    // Buffered values are dropped along with the rows. The fields themselves stay defined.
    for (auto& p : FPole) p->FHodnota = Variant::null();
    FModified = false;
}

void TplgQuery::nactiRadek(int i) {
    FAktualni = i;
    for (std::size_t k = 0; k < FPole.size(); ++k)
        FPole[k]->FHodnota = i >= 0 ? FRadky[i][k] : Variant::null();
}

void TplgQuery::SmazVsechnyRadky() {
    if (!Active()) Open();
    FRadky.clear();
    // A pending edit is discarded here, not posted.
    FStav = Stav::Prochazeni;
    nactiRadek(-1);
    FModified = false;
}

void TplgQuery::Insert() {
    if (!Active()) Open();
    // If BeforePost throws, the earlier row stays in edit and Insert is not entered.
    if (VEditaci()) Post();
    for (auto& p : FPole) p->FHodnota = Variant::null();
    FStav = Stav::Vkladani;
    FModified = false;
}

void TplgQuery::Edit() {
    if (!Active()) Open();
    if (VEditaci()) return;
    // The current row is -1 on a new dataset and after SmazVsechnyRadky.
    if (FAktualni < 0) {  // an empty dataset edits a new row
        Insert();
        return;
    }
    FStav = Stav::Editace;
    FModified = false;
}

void TplgQuery::Post() {
    if (!VEditaci()) return;
    // Runs before the buffer is copied, so it can still change fields. An exception leaves the row
    // in edit.
    if (BeforePost) BeforePost(*this);
    std::vector<Variant> radek;
    radek.reserve(FPole.size());
    for (auto& p : FPole) radek.push_back(p->FHodnota);
    if (FStav == Stav::Vkladani) {
        FRadky.push_back(std::move(radek));
        // The new row is appended at the end and becomes the current row.
        FAktualni = static_cast<int>(FRadky.size()) - 1;
    } else {
        FRadky[FAktualni] = std::move(radek);
    }
    FStav = Stav::Prochazeni;
    FModified = false;
}

void TplgQuery::Cancel() {
    if (!VEditaci()) return;
    FStav = Stav::Prochazeni;
    // Inserting leaves FAktualni unchanged, so cancelling an insert shows the row that was current
    // before it. An index of -1 passes through and empties the buffer.
    nactiRadek(FAktualni < static_cast<int>(FRadky.size()) ? FAktualni : -1);
    FModified = false;
    // Runs after the state and buffer are restored.
    if (AfterCancel) AfterCancel(*this);
}

void TplgQuery::First() {
    // Posts any pending edit first, so moving never silently drops it.
    if (VEditaci()) Post();
    nactiRadek(FRadky.empty() ? -1 : 0);
}

void TplgQuery::zmenaPole(TplgPole& pole) {
    FModified = true;
    // Runs after the value is stored, so the handler sees the new value.
    if (pole.OnChange) pole.OnChange(pole);
}

}  // namespace plg

#pragma once
// TplgQuery: the in-memory dataset of the generic editor. It holds the rows loaded into it and
// an edit buffer (the field values); the generic New and Edit work on one row of the main table
// of a browse.
//
// States follow the usual dataset rules: Insert and Edit put the row into the edit buffer, Post
// runs BeforePost (a failure leaves the row in edit) and stores the buffer, Cancel drops the
// buffer and runs AfterCancel. Field values change only in Edit or Insert state.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/definitions/plg_type.h"
#include "platform/variant.h"

namespace plg {

enum class TplgTypPole {
    Integer,     // 32-bit
    LargeInt,    // 64-bit
    SmallInt,    // 16-bit
    Byte,
    Boolean,
    String,      // ANSI string of Size characters
    Memo,        // ANSI memo
    WideString,  // Unicode string of Size characters
    WideMemo,    // Unicode memo
    Blob,
    DateTime,
    Time,
    Float,
};

class TplgQuery;

class TplgPole {
public:
    TplgPole(TplgQuery& dataset, std::string jmeno, TplgTypPole typ, int velikost);

    const std::string& FieldName() const { return FJmeno; }
    TplgTypPole DataType() const { return FTyp; }
    int Size() const { return FVelikost; }
    TplgQuery& DataSet() const { return FDataset; }

    bool JeRetezec() const;  // String, Memo, WideString, WideMemo
    bool JeCiselne() const;  // integers and Float

    // The field's attribute (the tag) and its origin "table.attribute".
    const TplgAtributTabulky* Atribut = nullptr;
    std::string Origin;
    // The change mark of the generic editor.
    bool ZmenaOznacena = false;
    bool Required = false;
    bool ZarovnatVlevo = false;
    bool BezZnamenka = false;  // "+" and "-" are not accepted in typing
    std::string DisplayFormat;
    int Precision = 0;
    std::string DisplayValues;  // Boolean fields: "A;N"

    std::function<std::string(const TplgPole&)> OnGetText;
    std::function<void(TplgPole&, const std::string&)> OnSetText;
    std::function<void(TplgPole&)> OnChange;

    const platform::Variant& Value() const { return FHodnota; }
    bool IsNull() const { return FHodnota.isNullOrEmpty(); }
    // Sets the value converted to the field's kind; Null or Empty clears the field.
    void SetValue(const platform::Variant& v);
    void Clear() { SetValue(platform::Variant::null()); }
    // The value as text; empty for null.
    std::string AsString() const;
    // A text converted to the field's kind; an empty text clears a field that is not a string.
    void SetAsString(const std::string& text);
    // The shown text (OnGetText, else AsString) and the typed text (OnSetText, else SetAsString).
    std::string Text() const;
    void SetText(const std::string& text);

private:
    friend class TplgQuery;
    platform::Variant prevod(const platform::Variant& v) const;

    TplgQuery& FDataset;
    std::string FJmeno;
    TplgTypPole FTyp;
    int FVelikost;
    platform::Variant FHodnota = platform::Variant::null();
};

class TplgQuery {
public:
    enum class Stav { Neaktivni, Prochazeni, Editace, Vkladani };

    TplgQuery() = default;
    TplgQuery(const TplgQuery&) = delete;
    TplgQuery& operator=(const TplgQuery&) = delete;

    TplgPole& PridejPole(std::string jmeno, TplgTypPole typ, int velikost = 0);
    const std::vector<std::unique_ptr<TplgPole>>& Fields() const { return FPole; }
    TplgPole* FindField(std::string_view jmeno) const;   // ignoring case; nullptr when none
    TplgPole& FieldByName(std::string_view jmeno) const;  // raises std::runtime_error when none

    void Open();
    void Close();
    bool Active() const { return FStav != Stav::Neaktivni; }
    Stav State() const { return FStav; }
    bool VEditaci() const { return FStav == Stav::Editace || FStav == Stav::Vkladani; }

    void SmazVsechnyRadky();  // every row deleted, the buffer emptied
    void Insert();            // a pending edit is posted first
    void Edit();
    void Post();
    void Cancel();
    void First();
    int RecordCount() const { return static_cast<int>(FRadky.size()); }

    // Sets the modified flag directly.
    void SetModified(bool value) { FModified = value; }
    bool Modified() const { return FModified; }

    int Tag = 0;
    bool ReadOnly = false;
    std::function<void(TplgQuery&)> BeforePost;
    std::function<void(TplgQuery&)> AfterCancel;

private:
    friend class TplgPole;
    void nactiRadek(int i);
    void zmenaPole(TplgPole& pole);

    std::vector<std::unique_ptr<TplgPole>> FPole;
    std::vector<std::vector<platform::Variant>> FRadky;
    int FAktualni = -1;
    Stav FStav = Stav::Neaktivni;
    bool FModified = false;
};

}  // namespace plg

/*
 * Holds one bound dialog value as a Variant, either kept in memory or loaded from and written back
 * to a named field of a TplgQuery. Every getter goes through isNull, so a null value reads as 0,
 * "" or Null. SetAsVariant skips an assignment that would not change the value and rounds Doubles
 * to Precision. It then passes the stored value to updateField, which writes it to the dataset,
 * refills the linked binding and runs the callback, in that order.
 */
#include "framework/binding/lokalni_pole.h"

#include "framework/binding/napoj_zaklad.h"
#include "framework/core/editacni_dataset.h"
#include "framework/core/general/general.h"

namespace plg {

using platform::Variant;

TLocalField::TLocalField(Variant data_, bool autoDestroy_, TProcZmena procZmena_)
    : autoDestroy(autoDestroy_), procZmena(std::move(procZmena_)), data(std::move(data_))
{
}

TLocalField::TLocalField(std::string field_Name, TplgQuery* data_Source, TProcZmena procZmena_)
    : autoDestroy(true), fieldName(std::move(field_Name)), procZmena(std::move(procZmena_)),
      dataSource(data_Source)
{
    // The field's current value is loaded with WithProcZmena false, so building the field never
    // fires the callback.
    updateData(false);
}

bool TLocalField::isNull() const
{
    if (data.isNullOrEmpty())
        return true;
    // With the default FNula_is_null, a stored Int32 0 counts as null, so GetAsVariant returns
    // Null for it and clear() on it does nothing.
    if (data.type() == Variant::Type::Int32)
        return FNula_is_null && data.toInt() == 0;
    return false;
}

bool TLocalField::isRO() const
{
    // This is false in local mode. It is true only when a dataset is bound and that dataset is
    // inactive or ReadOnly.
    return dataSource && (!dataSource->Active() || dataSource->ReadOnly);
}

int TLocalField::Precision() const
{
    if (dataSource)
        if (const TplgPole* f = dataSource->FindField(fieldName); f && f->DataType() == TplgTypPole::Float)
            return f->Precision > 0 ? f->Precision : 15;
    return 6;
}

int TLocalField::GetAsInteger() const { return isNull() ? 0 : data.toInt(); }
std::string TLocalField::GetAsString() const { return isNull() ? std::string() : data.toString(); }
double TLocalField::GetAsFloat() const { return isNull() ? 0.0 : data.toDouble(); }
Variant TLocalField::GetAsVariant() const { return isNull() ? Variant::null() : data; }

void TLocalField::SetAsVariant(const Variant& v)
{
    // This is decided from the value held before the assignment, so rounding applies only when
    // that value is a non-null Double. Assigning 1.23456 over an Int32 stores it unrounded.
    const bool jeDesetinne = !isNull() && data.type() == Variant::Type::Double;
    if (!FPriNextSETOffOpti) {
        // Example: with precision 2 and 1.23 stored, assigning 1.2349 rounds to 1.23 and returns
        // here, so nothing is written and no callback fires.
        if (v == data)
            return;
        // Only a number can be rounded: a Null assigned to a number is stored as it is.
        if (jeDesetinne && v.isNumeric() &&
            ZaokrouhliNa(v.toDouble(), Precision()) == ZaokrouhliNa(data.toDouble(), Precision()))
            return;
    }
    // The flag is reset on every assignment that gets this far, so it affects only one
    // SetAsVariant.
    FPriNextSETOffOpti = false;
    if (jeDesetinne && v.isNumeric())
        data = Variant(ZaokrouhliNa(v.toDouble(), Precision()));
    else
        data = v;
    updateField(false);
}

void TLocalField::clear(bool bezNaplneni)
{
    // Clearing a value that is already null (including an Int32 0) causes no write, no refill and
    // no callback.
    if (isNull())
        return;
    data = Variant::null();
    updateField(bezNaplneni);
}

void TLocalField::updateData(bool WithProcZmena)
{
    if (!dataSource)
        return;
    const Variant hodnota = dataSource->FieldByName(fieldName).Value();
    // The callback fires before data is overwritten, so during it the getters still return the old
    // value.
    if (WithProcZmena && procZmena && !(hodnota == data))
        procZmena();
    data = hodnota;
}

void TLocalField::updateField(bool bezNaplneni)
{
    // In local mode, or while isRO(), the value stays only in memory, but the refill and the
    // callback still run.
    if (dataSource && !isRO())
        dataSource->FieldByName(fieldName).SetValue(data);
    if (!bezNaplneni && ObjectNapojTab)
        ObjectNapojTab->napln(true);
    if (procZmena)
        procZmena();
}

}  // namespace plg

#pragma once
// TLocalField: the holder of one bound value of a dialog: either a value held in memory (local
// mode) or a mirror of one field of the editor's dataset (dataset mode, framework/core/
// editacni_dataset.h), with a change callback and a link to the binding that shows the value.
// Every assignment that changes the value refills that binding's controls and calls the callback.

#include <functional>
#include <string>

#include "platform/variant.h"

namespace plg {

class TObjNapoj;
class TplgQuery;

// Called after the bound value changed.
using TProcZmena = std::function<void()>;
// An SQL condition or a browse title supplied at the moment it is needed.
using TGetWhereSys = std::function<std::string()>;
using TGetTitulekPrenos = std::function<std::string()>;
// A goods-card ID (the order-modification binding).
using TGetIDKmeneZbozi = std::function<int()>;
// When the goods binding offers a variant change.
enum class TJakZobrazitVarianty { jzvAno, jzvNe, jzvAnoVzdy };

class TLocalField {
public:
    // Local mode.
    TLocalField(platform::Variant data_, bool autoDestroy_, TProcZmena procZmena_ = {});
    // Dataset mode: the field of the dataset (autoDestroy on); its present value is loaded.
    TLocalField(std::string field_Name, TplgQuery* data_Source, TProcZmena procZmena_ = {});

    // Null, Empty, or (while FNula_is_null) an integer 0.
    bool isNull() const;
    bool isDB() const { return dataSource != nullptr; }
    // Dataset mode and the dataset cannot be modified; never in local mode.
    bool isRO() const;
    // Decimals a Double value is kept to: the float field's precision (15 when the field sets
    // none, the dataset's default), else 6.
    int Precision() const;

    int GetAsInteger() const;               // 0 when null
    std::string GetAsString() const;        // "" when null
    double GetAsFloat() const;              // 0 when null
    platform::Variant GetAsVariant() const;  // Null when null
    void SetAsInteger(int v) { SetAsVariant(platform::Variant(static_cast<std::int32_t>(v))); }
    void SetAsString(const std::string& v) { SetAsVariant(platform::Variant(v)); }
    void SetAsFloat(double v) { SetAsVariant(platform::Variant(v)); }
    void SetAsVariant(const platform::Variant& v);

    // The value becomes Null (when it was not); bezNaplneni: no refill of the controls.
    void clear(bool bezNaplneni);
    // Dataset mode: reloads the field's value, calling the callback first when asked and the
    // value differs.
    void updateData(bool WithProcZmena);
    // Writes the value to the field (when it can be modified), refills the linked binding unless
    // bezNaplneni, then calls the callback.
    void updateField(bool bezNaplneni);
    // The next assignment is stored even when it equals the present value.
    void PriNextSETOffOpti() { FPriNextSETOffOpti = true; }

    bool autoDestroy = false;
    bool FNula_is_null = true;
    std::string fieldName;
    TProcZmena procZmena;
    TplgQuery* dataSource = nullptr;
    TObjNapoj* ObjectNapojTab = nullptr;

private:
    bool FPriNextSETOffOpti = false;
    platform::Variant data = platform::Variant::null();
};

}  // namespace plg

#pragma once
// Readable Variant values in GoogleTest failure messages.

#include <ostream>

#include "platform/variant.h"

namespace platform {

inline void PrintTo(const Variant& v, std::ostream* os)
{
    *os << Variant::typeName(v.type());
    if (v.isNullOrEmpty())
        return;
    if (v.type() == Variant::Type::Bytes) {
        *os << "(" << v.toBytes().size() << " bytes)";
        return;
    }
    *os << "(" << v.toString() << ")";
}

}  // namespace platform

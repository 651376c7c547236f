#pragma once
// TSpravceHeliosu: the registry of the host contexts of the calls in progress, with the action
// module working on each. The run method registers its context for the length of the call;
// action modules record themselves on their context; child-browse modules find their owner's
// module through it. One instance lives for the library's lifetime (SpravceHeliosu()).
//
// Two ways of matching a context: by reference (the very same interface pointer) and by
// identity (the same VratIdentituHeliosu number). Both search from the last entry to the first
// and take the first match; a nil context matches nothing. Host failures while asking for the
// identity or the owner raise host::HostError.

#include <memory>
#include <vector>

#include "host/helios.h"

namespace plg {

class TplgAkcePrehledu;  // the action module base

// One registered context.
class TJedenHelios {
public:
    explicit TJedenHelios(host::Helios helios) : FHelios(std::move(helios)) {}
    host::Helios FHelios;               // counted reference
    TplgAkcePrehledu* FAkce = nullptr;  // not owned
};

class TSpravceHeliosu {
public:
    // Ignores nil; otherwise appends an entry with no action module.
    void PridejHelios(host::IHelios* helios);
    // Removes and frees the last entry registered with this very reference; nothing when none.
    void OdeberHelios(host::IHelios* helios);
    // Sets the action module of the last entry with this reference; nothing when none.
    void NastavAkce(host::IHelios* helios, TplgAkcePrehledu* akce);
    // Nil for a nil context. Otherwise the context's owner (VratHeliosVlastnik): when an entry
    // matches the owner by identity, that entry's registered context, else the owner as the
    // host returned it (possibly empty).
    host::Helios VratVlastnika(host::IHelios* helios) const;
    // The action module of the entry found by identity; nil when none.
    TplgAkcePrehledu* VratAkcePrehledu(host::IHelios* helios) const;

    // The entries, in order of registration.
    const std::vector<std::unique_ptr<TJedenHelios>>& Seznam() const { return FSeznam; }
    std::size_t Pocet() const { return FSeznam.size(); }

private:
    TJedenHelios* PodleReference(host::IHelios* helios) const;
    TJedenHelios* PodleIdentity(host::IHelios* helios) const;
    std::vector<std::unique_ptr<TJedenHelios>> FSeznam;
};

// The registry of this library (created on first use, never freed).
TSpravceHeliosu& SpravceHeliosu();

}  // namespace plg

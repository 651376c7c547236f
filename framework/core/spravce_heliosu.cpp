/*
 * The registry is a vector of owned entries searched from its end. When the same reference or
 * identity appears more than once, the most recently registered context wins.
 */
#include "framework/core/spravce_heliosu.h"

namespace plg {

void TSpravceHeliosu::PridejHelios(host::IHelios* helios) {
    if (!helios) return;
    FSeznam.push_back(std::make_unique<TJedenHelios>(host::Helios(helios)));
}

void TSpravceHeliosu::OdeberHelios(host::IHelios* helios) {
    if (!helios) return;
    for (auto it = FSeznam.rbegin(); it != FSeznam.rend(); ++it) {
        if ((*it)->FHelios.get() == helios) {
            // std::next(it).base() turns the reverse iterator into the forward iterator of the
            // same element, so exactly the found entry is erased.
            FSeznam.erase(std::next(it).base());
            return;
        }
    }
}

void TSpravceHeliosu::NastavAkce(host::IHelios* helios, TplgAkcePrehledu* akce) {
    if (auto* e = PodleReference(helios)) e->FAkce = akce;
}

TJedenHelios* TSpravceHeliosu::PodleReference(host::IHelios* helios) const {
    if (!helios) return nullptr;
    for (auto it = FSeznam.rbegin(); it != FSeznam.rend(); ++it)
        if ((*it)->FHelios.get() == helios) return it->get();
    return nullptr;
}

TJedenHelios* TSpravceHeliosu::PodleIdentity(host::IHelios* helios) const {
    if (!helios) return nullptr;
    const int identita = host::Helios(helios).VratIdentituHeliosu();
    for (auto it = FSeznam.rbegin(); it != FSeznam.rend(); ++it)
        if ((*it)->FHelios.VratIdentituHeliosu() == identita) return it->get();
    return nullptr;
}

host::Helios TSpravceHeliosu::VratVlastnika(host::IHelios* helios) const {
    if (!helios) return {};
    // The owner is asked of the host, then exchanged for the registered context of the same
    // identity. Callers therefore get the context the run method registered, with its action
    // module.
    host::Helios vlastnik = host::Helios(helios).VratHeliosVlastnik();
    if (auto* e = PodleIdentity(vlastnik.get())) return e->FHelios;
    return vlastnik;
}

TplgAkcePrehledu* TSpravceHeliosu::VratAkcePrehledu(host::IHelios* helios) const {
    auto* e = PodleIdentity(helios);
    return e ? e->FAkce : nullptr;
}

TSpravceHeliosu& SpravceHeliosu() {
    static TSpravceHeliosu* spravce = new TSpravceHeliosu();  // never freed
    return *spravce;
}

}  // namespace plg

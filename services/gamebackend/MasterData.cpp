/*
 * Turns JSON master data into a MasterData value, or into an error text that says where reading
 * failed. Parse runs the section readers in an order that lets later ones look up what earlier
 * ones stored: counters, then grant conditions, then exchange rates, then a cross-check of
 * purchases against rates. The small helpers check presence, type and minimum and fail by
 * throwing; Parse catches that in one place, so a half-read result does not get out. The member
 * lookups work on the finished value.
 */
#include "gamebackend/MasterData.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "gamebackend/Actions.h"

namespace gamebackend {

namespace {

using nlohmann::json;

// Thrown while reading; carries the path of the member at fault.
struct MasterFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Does not return, which lets callers use an iterator or value right after the check. A message
// reads like ".settings.maxSlot: missing".
[[noreturn]] void Fault(const std::string& path, const std::string& what) { throw MasterFault(path + ": " + what); }

// The result refers into the parsed tree, so the root must stay alive while it is used.
const json& Member(const json& object, const char* name, const std::string& path) {
    if (!object.is_object()) Fault(path, "not an object");
    auto it = object.find(name);
    if (it == object.end()) Fault(path + "." + name, "missing");
    return *it;
}

// An empty string is a fault unless allowEmpty is set, so names and key ids cannot be blank.
std::string Text(const json& object, const char* name, const std::string& path, bool allowEmpty = false) {
    const json& v = Member(object, name, path);
    if (!v.is_string() || (!allowEmpty && v.get<std::string>().empty())) Fault(path + "." + name, "not a text");
    return v.get<std::string>();
}

// A missing member gives an empty text, but one that is present must be a string: null or a number
// is still a fault.
std::string OptionalText(const json& object, const char* name, const std::string& path) {
    return object.is_object() && object.contains(name) ? Text(object, name, path, true) : std::string();
}

// A number written with a fraction, such as 5.0, is refused even though its value is whole.
int64_t Number(const json& object, const char* name, const std::string& path, int64_t minimum) {
    const json& v = Member(object, name, path);
    if (!v.is_number_integer() || v.get<int64_t>() < minimum)
        Fault(path + "." + name, "not a whole number of at least " + std::to_string(minimum));
    return v.get<int64_t>();
}

// Each element of the named array, with its path; a missing array counts as empty.
template <class F>
void Each(const json& object, const char* name, const std::string& path, F&& f) {
    // For a JSON value that is not an object, contains is false, so such a value counts as having
    // no list.
    if (!object.contains(name)) return;
    const json& list = object.at(name);
    const std::string base = path + "." + name;
    if (!list.is_array()) Fault(base, "not a list");
    // Paths grow with the nesting, for example ".limitNamespaces[0].limits[2]".
    for (size_t i = 0; i < list.size(); ++i) f(list[i], base + "[" + std::to_string(i) + "]");
}

std::vector<MasterAction> Actions(const json& object, const char* name, const std::string& path) {
    std::vector<MasterAction> out;
    Each(object, name, path, [&](const json& a, const std::string& p) {
        MasterAction action{Text(a, "action", p), Member(a, "request", p)};
        // An empty text means the action has no problem. Checking here makes a bad action fail the
        // load instead of a later exchange or sale.
        if (std::string problem = CheckMasterAction(action); !problem.empty()) Fault(p, problem);
        out.push_back(std::move(action));
    });
    return out;
}

// Works for a container whose insert returns an iterator and a flag; the flag is false for a name
// already held, which is refused rather than merged.
template <class Set>
void Names(const json& root, const char* name, Set& into) {
    Each(root, name, "", [&](const json& n, const std::string& p) {
        if (!into.insert(Text(n, "name", p)).second) Fault(p, "name used twice");
    });
}

void ReadSettings(const json& root, MasterData& m) {
    // Without this section the defaults of MasterData stand. Once it is present, the five members
    // read first are required.
    if (!root.contains("settings")) return;
    const json& s = root.at("settings");
    const std::string p = ".settings";
    m.sessionLifetimeMinutes = Number(s, "sessionLifetimeMinutes", p, 1);
    m.stampSheetLifetimeMinutes = Number(s, "stampSheetLifetimeMinutes", p, 1);
    m.maxCount = Number(s, "maxCount", p, 1);
    m.maxBalance = Number(s, "maxBalance", p, 1);
    m.maxSlot = static_cast<int>(Number(s, "maxSlot", p, 0));
    // A member left out keeps the default already in m.
    auto optional = [&](const char* name, int64_t& into, int64_t minimum) {
        if (s.contains(name)) into = Number(s, name, p, minimum);
    };
    optional("failedSignInsBeforeDelay", m.failedSignInsBeforeDelay, 1);
    optional("failedSignInDelaySeconds", m.failedSignInDelaySeconds, 1);
    optional("failedSignInMaxDelaySeconds", m.failedSignInMaxDelaySeconds, 1);
    // Compared after the defaults are in place, so raising the delay alone above the maximum in
    // force is refused too.
    if (m.failedSignInMaxDelaySeconds < m.failedSignInDelaySeconds)
        Fault(p + ".failedSignInMaxDelaySeconds", "below failedSignInDelaySeconds");
}

// Looks counters up in m, so ReadLimits must have run before.
void ReadGrantConditions(const json& root, MasterData& m) {
    Each(root, "grantConditions", "", [&](const json& c, const std::string& p) {
        GrantCondition g;
        g.name = Text(c, "name", p);
        // Claims keep the names they may be paid by as one comma-separated text.
        if (g.name.find(',') != std::string::npos) Fault(p + ".name", "may not hold a comma");
        // A purchase pays its own list of grants; every other condition a number of any kind.
        if (c.contains("pays") == c.contains("grants")) Fault(p, "needs either \"grants\" or \"pays\"");
        if (c.contains("grants")) g.grants = Number(c, "grants", p, 1);
        Each(c, "pays", p, [&](const json& pay, const std::string& pp) {
            GrantPayment payment{Text(pay, "rateName", pp), Number(pay, "count", pp, 1)};
            // PaysOf sees the payments read so far, and their counts are at least 1, so a result
            // above 0 means a repeat. A second entry would have no effect in PaysOf, which returns
            // the first match.
            if (g.PaysOf(payment.rateName) > 0) Fault(pp + ".rateName", "named twice");
            g.pays.push_back(std::move(payment));
        });
        // An empty list gets past the either-or check on the two members, yet would leave the
        // condition with neither grants nor payments.
        if (c.contains("pays") && g.pays.empty()) Fault(p + ".pays", "pays for nothing");
        const bool daily = c.contains("daily");
        // Equal means that both are present or neither is; exactly one is wanted.
        if (daily == c.contains("counter")) Fault(p, "needs either a counter or \"daily\": true");
        if (daily) {
            // "daily": false is a fault, not another way to ask for a counter.
            if (c.at("daily") != true) Fault(p + ".daily", "must be true");
            g.daily = true;
        } else {
            const json& counter = Member(c, "counter", p);
            const std::string cp = p + ".counter";
            g.limitNamespace = Text(counter, "namespaceName", cp);
            g.limitName = Text(counter, "limitName", cp);
            g.counterName = Text(counter, "counterName", cp);
            auto counterModel = m.counters.find({g.limitNamespace, g.limitName, g.counterName});
            if (counterModel == m.counters.end()) Fault(cp, "no such counter");
            // Else anyone could count a purchase up and be paid for it.
            if (g.IsPurchase() && !counterModel->second.purchaseOnly)
                Fault(cp, "a purchase's counter must be \"purchaseOnly\"");
            // At least 1, because NoteCounter divides the count by it.
            g.every = Number(c, "every", p, 1);
        }
        if (daily && g.IsPurchase()) Fault(p, "a purchase needs a counter");
        // Copied so that the key does not depend on g, which the same emplace call moves from.
        const std::string name = g.name;
        if (!m.grantConditions.emplace(name, std::move(g)).second) Fault(p, "name used twice");
    });
}

void ReadStaminas(const json& root, MasterData& m) {
    Each(root, "staminaNamespaces", "", [&](const json& ns, const std::string& p) {
        const std::string nsName = Text(ns, "name", p);
        Each(ns, "staminas", p, [&](const json& st, const std::string& sp) {
            StaminaModel model;
            model.maxValue = Number(st, "maxValue", sp, 1);
            // The minimum of 1 here and for recoverValue matters to LoadStamina: it divides by the
            // interval, and its shortcut for long absences counts on a step restoring at least 1.
            model.recoverIntervalMinutes = Number(st, "recoverIntervalMinutes", sp, 1);
            model.recoverValue = Number(st, "recoverValue", sp, 1);
            model.initialValue = Number(st, "initialValue", sp, 0);
            if (model.initialValue > model.maxValue) Fault(sp + ".initialValue", "above maxValue");
            // The key is namespace and name together, so two namespaces may use the same stamina
            // name.
            if (!m.staminas.emplace(std::pair{nsName, Text(st, "name", sp)}, model).second)
                Fault(sp, "name used twice");
        });
    });
}

// Needs the grant conditions in m, since the names in earnedBy are checked against them.
void ReadExchanges(const json& root, MasterData& m) {
    Each(root, "exchangeNamespaces", "", [&](const json& ns, const std::string& p) {
        ExchangeNamespace space;
        space.keyId = Text(ns, "keyId", p);
        Each(ns, "rates", p, [&](const json& rate, const std::string& rp) {
            ExchangeRateModel model{Actions(rate, "consumeActions", rp), Actions(rate, "acquireActions", rp), {}};
            Each(rate, "earnedBy", rp, [&](const json& name, const std::string& np) {
                // The type is tested first, so that get does not throw a library error that lacks
                // the path.
                if (!name.is_string() || !m.grantConditions.count(name.get<std::string>()))
                    Fault(np, "not a grant condition");
                model.earnedBy.push_back(name.get<std::string>());
            });
            // A rate that costs nothing and names nothing that earns it would mint for anyone.
            if (model.consumeActions.empty() && model.earnedBy.empty())
                Fault(rp, "costs nothing, so it must name what earns it (earnedBy)");
            // Rate names are unique within one namespace; the same name may occur in another,
            // which is why the purchase check searches across namespaces.
            if (!space.rates.emplace(Text(rate, "name", rp), std::move(model)).second) Fault(rp, "name used twice");
        });
        if (!m.exchanges.emplace(Text(ns, "name", p), std::move(space)).second) Fault(p, "name used twice");
    });
}

// A purchase pays rates that name it, and a rate that names a purchase is one it pays: else the
// delivery of what was bought would be refused.
void CheckPurchasesAgainstRates(const MasterData& m) {
    // First direction, from purchases to rates. A payment names a rate without its namespace, so
    // the exchange namespaces are searched in turn: a rate of that name must exist, and at least
    // one such rate must list the purchase.
    for (const auto& [name, c] : m.grantConditions) {
        if (!c.IsPurchase()) continue;
        for (const GrantPayment& pay : c.pays) {
            bool named = false, found = false;
            for (const auto& [spaceName, space] : m.exchanges) {
                auto rate = space.rates.find(pay.rateName);
                if (rate == space.rates.end()) continue;
                found = true;
                for (const std::string& n : rate->second.earnedBy) named = named || n == name;
            }
            if (!found) Fault(".grantConditions." + name + ".pays", "no rate \"" + pay.rateName + "\"");
            if (!named)
                Fault(".grantConditions." + name + ".pays",
                      "the rate \"" + pay.rateName + "\" does not name it in earnedBy");
        }
    }
    // Second direction, from rates to purchases: a rate "r" that lists purchase "p" is refused
    // when p pays for "q" alone. The first pass would not notice this if "q" is in order.
    for (const auto& [spaceName, space] : m.exchanges)
        for (const auto& [rateName, rate] : space.rates)
            for (const std::string& n : rate.earnedBy) {
                // This lookup finds its name, because ReadExchanges accepted known conditions
                // only.
                const GrantCondition& c = m.grantConditions.at(n);
                if (c.IsPurchase() && c.PaysOf(rateName) == 0)
                    Fault(".exchangeNamespaces." + spaceName + ".rates." + rateName + ".earnedBy",
                          "names the purchase \"" + n + "\", which does not pay for it");
            }
}

void ReadLimits(const json& root, MasterData& m) {
    Each(root, "limitNamespaces", "", [&](const json& ns, const std::string& p) {
        const std::string nsName = Text(ns, "name", p);
        Each(ns, "limits", p, [&](const json& limit, const std::string& lp) {
            const std::string limitName = Text(limit, "name", lp);
            Each(limit, "counters", lp, [&](const json& c, const std::string& cp) {
                // A maximum of 0 is allowed; such a counter can be stored but not counted above 0.
                // purchaseOnly is false unless given.
                CounterModel model{Number(c, "maxValue", cp, 0), false};
                if (c.contains("purchaseOnly")) {
                    // Must be a real boolean: 1 or "true" is refused rather than converted.
                    if (!c.at("purchaseOnly").is_boolean()) Fault(cp + ".purchaseOnly", "not true or false");
                    model.purchaseOnly = c.at("purchaseOnly").get<bool>();
                }
                // The key has three parts, so a counter name may recur under another limit or
                // namespace.
                if (!m.counters.emplace(std::tuple{nsName, limitName, Text(c, "name", cp)}, model).second)
                    Fault(cp, "name used twice");
            });
        });
    });
}

void ReadShowcases(const json& root, MasterData& m) {
    Each(root, "showcaseNamespaces", "", [&](const json& ns, const std::string& p) {
        ShowcaseNamespace space;
        space.keyId = Text(ns, "keyId", p);
        Each(ns, "showcases", p, [&](const json& sc, const std::string& sp) {
            ShowcaseModel model;
            model.metadata = OptionalText(sc, "metadata", sp);
            Each(sc, "displayItems", sp, [&](const json& item, const std::string& ip) {
                DisplayItemModel d;
                d.displayItemId = Text(item, "displayItemId", ip);
                d.type = Text(item, "type", ip);
                const json& sales = Member(item, "salesItem", ip);
                const std::string salesPath = ip + ".salesItem";
                d.salesItem = {Text(sales, "name", salesPath), OptionalText(sales, "metadata", salesPath),
                               Actions(sales, "consumeActions", salesPath),
                               Actions(sales, "acquireActions", salesPath)};
                // Repeats are found by scanning the items read so far, which keeps the items in
                // file order. The same id may appear in another showcase.
                for (const auto& other : model.displayItems)
                    if (other.displayItemId == d.displayItemId) Fault(ip, "displayItemId used twice");
                model.displayItems.push_back(std::move(d));
            });
            if (!space.showcases.emplace(Text(sc, "name", sp), std::move(model)).second) Fault(sp, "name used twice");
        });
        if (!m.showcases.emplace(Text(ns, "name", p), std::move(space)).second) Fault(p, "name used twice");
    });
}

}  // namespace

// Covers the exchange and showcase namespaces; an id shared by several of them appears once. Key
// ids of account namespaces are not included.
std::set<std::string> MasterData::KeyIds() const {
    std::set<std::string> ids;
    for (const auto& [name, space] : exchanges) ids.insert(space.keyId);
    for (const auto& [name, space] : showcases) ids.insert(space.keyId);
    return ids;
}

// 0 stands for a rate this condition does not pay. It cannot be mistaken for a real count, since
// those are read with a minimum of 1.
int64_t GrantCondition::PaysOf(const std::string& rate) const {
    for (const GrantPayment& p : pays)
        if (p.rateName == rate) return p.count;
    return 0;
}

// The pointers lead into grantConditions, so they hold while this MasterData is alive and the map
// unchanged. The result is empty when no condition watches the counter, and NoteCounter then does
// nothing.
std::vector<const GrantCondition*> MasterData::ConditionsOn(const std::string& ns, const std::string& limit,
                                                            const std::string& counter) const {
    std::vector<const GrantCondition*> out;
    for (const auto& [name, c] : grantConditions)
        if (!c.daily && c.limitNamespace == ns && c.limitName == limit && c.counterName == counter) out.push_back(&c);
    return out;
}

std::optional<MasterData> MasterData::Parse(std::string_view jsonText, std::string* error) {
    try {
        // A syntax error throws here and ends up in the same handler as the faults found later.
        const json root = json::parse(jsonText);
        if (!root.is_object()) Fault("(top)", "not an object");
        // A misspelt section would silently drop its namespaces.
        static const std::set<std::string> kSections{"about",
                                                     "settings",
                                                     "accountNamespaces",
                                                     "gatewayNamespaces",
                                                     "walletNamespaces",
                                                     "staminaNamespaces",
                                                     "exchangeNamespaces",
                                                     "limitNamespaces",
                                                     "showcaseNamespaces",
                                                     "distributorNamespaces",
                                                     "jobQueueNamespaces",
                                                     "grantConditions"};
        for (const auto& [key, value] : root.items())
            if (!kSections.count(key)) Fault("." + key, "unknown section");
        MasterData m;
        ReadSettings(root, m);
        // Maps each account namespace to its key id; a repeated name is a fault, so a later entry
        // cannot silently lose to an earlier one.
        Each(root, "accountNamespaces", "", [&](const json& ns, const std::string& p) {
            if (!m.accountNamespaces.emplace(Text(ns, "name", p), Text(ns, "keyId", p)).second)
                Fault(p, "name used twice");
        });
        Names(root, "gatewayNamespaces", m.gatewayNamespaces);
        Names(root, "walletNamespaces", m.walletNamespaces);
        ReadStaminas(root, m);
        ReadLimits(root, m);
        // Has to follow ReadLimits, for the counters, and precede ReadExchanges, which looks up
        // the conditions stored here.
        ReadGrantConditions(root, m);
        ReadExchanges(root, m);
        // Needs both the conditions and the exchanges complete, so it cannot be part of either
        // reader.
        CheckPurchasesAgainstRates(m);
        ReadShowcases(root, m);
        Names(root, "distributorNamespaces", m.distributorNamespaces);
        Names(root, "jobQueueNamespaces", m.jobQueueNamespaces);
        return m;
    } catch (const std::exception& e) {
        // MasterFault and the JSON library's errors both derive from std::exception. A caller that
        // does not want the text may pass null.
        if (error) *error = std::string("master data: ") + e.what();
        return std::nullopt;
    }
}

std::optional<MasterData> MasterData::Load(const std::filesystem::path& file, std::string* error) {
    // Binary mode hands the bytes to the parser without newline conversion.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "master data: cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gets this far and is refused by Parse as invalid JSON, with a different
    // message from a file that cannot be opened.
    return Parse(text.str(), error);
}

}  // namespace gamebackend

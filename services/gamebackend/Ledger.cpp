/*
 * Reads and changes one user's wallets, staminas, counters, free grants and queued jobs through
 * SQL, using the times given at construction. A change to an amount checks its arguments against
 * the master data, loads the row or a default, computes the new absolute value and upserts it.
 * Counters feed the grants: a count-up or reset passes its old and new count to NoteCounter, which
 * updates earnings, and Match later fits claims onto the open earnings. Refuse is relied on not to
 * return, so the code after it uses the checked value straight away.
 */
#include "gamebackend/Ledger.h"

#include <algorithm>

#include "gamebackend/Crypto.h"
#include "gamebackend/ServiceError.h"

namespace gamebackend {

namespace {

// Times in this code are milliseconds, while stamina intervals come in minutes. A day is
// 86,400,000 ms, so products with it need the 64-bit type.
constexpr int64_t kMsPerMinute = 60 * 1000;
constexpr int64_t kMsPerDay = 24 * 60 * kMsPerMinute;

// The separator is added once out holds something, so a and b joined by "," give "a,b". Match
// stores that form for SplitNames to read back.
std::string Joined(const std::vector<std::string>& names, const char* separator) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : separator) + n;
    return out;
}

}  // namespace

// Slots run from 0 to maxSlot inclusive; passing this check is what lets GetWallet narrow the slot
// to int.
void Ledger::CheckWallet(const std::string& ns, int64_t slot) const {
    if (!master_.walletNamespaces.count(ns))
        Refuse(ErrorKind::NotFound, "wallet namespace not found", "namespaceName", ns);
    if (slot < 0 || slot > master_.maxSlot)
        Refuse(ErrorKind::BadRequest, "slot out of range", "slot", std::to_string(slot));
}

// Both ends are allowed. The upper bound also keeps maxBalance - count in Deposit from going below
// 0.
void Ledger::CheckCount(int64_t count, const char* component, int64_t minimum) const {
    // Sheets carry counts multiplied by their exchange count: only the balance bounds them here.
    if (count < minimum || count > master_.maxBalance)
        Refuse(ErrorKind::BadRequest, "count out of range", component,
               std::to_string(minimum) + " to " + std::to_string(master_.maxBalance) + " allowed");
}

// Writes nothing: without a row the amounts stay as Wallet initialises them, and the row appears
// at the first StoreWallet.
Wallet Ledger::GetWallet(const std::string& userId, const std::string& ns, int64_t slot) {
    CheckWallet(ns, slot);
    Wallet w;
    w.slot = static_cast<int>(slot);
    Query q(db_, "SELECT paid, free FROM wallets WHERE user_id = ? AND namespace = ? AND slot = ?");
    q.Bind(userId).Bind(ns).Bind(slot);
    if (q.Next()) {
        w.paid = q.Int(0);
        w.free = q.Int(1);
    }
    return w;
}

// Writes absolute amounts, not differences, so w must come from a GetWallet in the same
// transaction; a change made in between would be overwritten.
void Ledger::StoreWallet(const std::string& userId, const std::string& ns, const Wallet& w) {
    Query q(db_,
            "INSERT INTO wallets(user_id, namespace, slot, paid, free, updated_at) VALUES(?, ?, ?, ?, ?, ?) "
            "ON CONFLICT(user_id, namespace, slot) DO UPDATE SET paid = excluded.paid, free = excluded.free, "
            "updated_at = excluded.updated_at");
    q.Bind(userId).Bind(ns).Bind(int64_t{w.slot}).Bind(w.paid).Bind(w.free).Bind(now_).Run();
}

Withdrawal Ledger::Withdraw(const std::string& userId, const std::string& ns, int64_t slot, int64_t count,
                            bool paidOnly) {
    CheckCount(count, "count", 1);
    Withdrawal out;
    out.wallet = GetWallet(userId, ns, slot);
    const int64_t available = paidOnly ? out.wallet.paid : out.wallet.paid + out.wallet.free;
    if (available < count)
        Refuse(ErrorKind::Insufficient, "wallet balance is insufficient", "count",
               std::to_string(count) + " asked, " + std::to_string(available) + " held");
    // With 100 paid and 30 free, taking 50 uses 30 free and 20 paid, leaving 80 and 0; with
    // paidOnly it leaves 50 and 30. Since available covers count, neither amount drops below 0.
    out.withdrawnFree = paidOnly ? 0 : std::min(out.wallet.free, count);
    out.withdrawnPaid = count - out.withdrawnFree;
    out.wallet.free -= out.withdrawnFree;
    out.wallet.paid -= out.withdrawnPaid;
    StoreWallet(userId, ns, out.wallet);
    return out;
}

Wallet Ledger::Deposit(const std::string& userId, const std::string& ns, int64_t slot, int64_t price, int64_t count) {
    CheckCount(count, "count", 1);
    if (price < 0) Refuse(ErrorKind::BadRequest, "price must not be negative", "price", std::to_string(price));
    Wallet w = GetWallet(userId, ns, slot);
    // The limit holds for paid and free together. With a maximum of 1000 and 950 held, 50 fits
    // (950 > 950 is false) and 51 is refused.
    if (w.paid + w.free > master_.maxBalance - count)
        Refuse(ErrorKind::Overflow, "wallet balance would exceed its maximum", "count", std::to_string(count));
    (price > 0 ? w.paid : w.free) += count;
    StoreWallet(userId, ns, w);
    return w;
}

// Brings the value up to now_ in memory; the row changes when a caller stores the state. Without a
// row the user starts at initialValue, with the countdown beginning at now_. The state points into
// master_ and must not outlive it.
Ledger::StaminaState Ledger::LoadStamina(const std::string& userId, const std::string& ns, const std::string& name) {
    auto found = master_.staminas.find({ns, name});
    if (found == master_.staminas.end())
        Refuse(ErrorKind::NotFound, "stamina not found", "staminaName", ns + "/" + name);
    StaminaState s{&found->second, found->second.initialValue, now_};
    Query q(db_, "SELECT value, last_recovered_at FROM staminas WHERE user_id = ? AND namespace = ? AND name = ?");
    q.Bind(userId).Bind(ns).Bind(name);
    if (q.Next()) {
        s.value = q.Int(0);
        s.lastRecoveredAt = q.Int(1);
    }
    const StaminaModel& m = *s.model;
    const int64_t interval = m.recoverIntervalMinutes * kMsPerMinute;
    if (s.value < m.maxValue && now_ > s.lastRecoveredAt) {
        // Whole intervals count. With an interval of 5 minutes, recoverValue 3, maximum 100 and
        // value 90, 17 minutes give 3 steps and the value 99.
        const int64_t steps = (now_ - s.lastRecoveredAt) / interval;
        if (steps > 0) {
            // A long absence must not overflow steps * recoverValue.
            const int64_t missing = m.maxValue - s.value;
            // A step restores at least 1, so as many steps as there are points missing fill the
            // stamina without needing the product.
            s.value += steps >= missing ? missing : std::min(missing, steps * m.recoverValue);
            // Advances by the steps taken, not to now_, so the unfinished part is kept: of 17
            // minutes, 15 are used and 2 count toward the next step.
            s.lastRecoveredAt += steps * interval;
        }
    }
    return s;
}

// The value and its time must be stored together; a new value with the old time would grant the
// same steps again.
void Ledger::StoreStamina(const std::string& userId, const std::string& ns, const std::string& name,
                          const StaminaState& s) {
    Query q(db_,
            "INSERT INTO staminas(user_id, namespace, name, value, last_recovered_at) VALUES(?, ?, ?, ?, ?) "
            "ON CONFLICT(user_id, namespace, name) DO UPDATE SET value = excluded.value, "
            "last_recovered_at = excluded.last_recovered_at");
    q.Bind(userId).Bind(ns).Bind(name).Bind(s.value).Bind(s.lastRecoveredAt).Run();
}

Stamina Ledger::Describe(const std::string& name, const StaminaState& s) const {
    const StaminaModel& m = *s.model;
    Stamina out;
    out.staminaName = name;
    out.value = s.value;
    out.maxValue = m.maxValue;
    out.recoverIntervalMinutes = m.recoverIntervalMinutes;
    out.recoverValue = m.recoverValue;
    // 0 means full, with no recovery pending. Otherwise the result lies after now_, because
    // LoadStamina has already used up the whole intervals.
    out.nextRecoverAt = s.value >= m.maxValue ? 0 : s.lastRecoveredAt + m.recoverIntervalMinutes * kMsPerMinute;
    return out;
}

// Stores nothing; the recovery is worked out again from the row at the next read.
Stamina Ledger::GetStamina(const std::string& userId, const std::string& ns, const std::string& name) {
    return Describe(name, LoadStamina(userId, ns, name));
}

Stamina Ledger::ConsumeStamina(const std::string& userId, const std::string& ns, const std::string& name,
                               int64_t count) {
    CheckCount(count, "consumeValue", 1);
    // Recovery that is due is already included, so it can be spent at once.
    StaminaState s = LoadStamina(userId, ns, name);
    if (s.value < count)
        Refuse(ErrorKind::Insufficient, "stamina is insufficient", "consumeValue",
               std::to_string(count) + " asked, " + std::to_string(s.value) + " held");
    // From full, the countdown to the next recovery starts now.
    if (s.value >= s.model->maxValue) s.lastRecoveredAt = now_;
    s.value -= count;
    StoreStamina(userId, ns, name, s);
    return Describe(name, s);
}

Stamina Ledger::RecoverStamina(const std::string& userId, const std::string& ns, const std::string& name,
                               int64_t count) {
    CheckCount(count, "recoverValue", 1);
    StaminaState s = LoadStamina(userId, ns, name);
    // What goes past the maximum is lost rather than refused: 90 of 100 plus 25 gives 100.
    s.value = std::min(s.model->maxValue, s.value + count);
    // Below the maximum the time is left alone, which keeps the progress toward the next step.
    if (s.value >= s.model->maxValue) s.lastRecoveredAt = now_;
    StoreStamina(userId, ns, name, s);
    return Describe(name, s);
}

// Doubles as the existence check: GetCounter and ResetCounter call it and drop the result.
int64_t Ledger::CounterMaximum(const std::string& ns, const std::string& limit, const std::string& counter) const {
    auto found = master_.counters.find({ns, limit, counter});
    if (found == master_.counters.end())
        Refuse(ErrorKind::NotFound, "counter not found", "counterName", ns + "/" + limit + "/" + counter);
    return found->second.maxValue;
}

// A counter missing from the master data and one without a row for this user are refused alike.
Counter Ledger::GetCounter(const std::string& userId, const std::string& ns, const std::string& limit,
                           const std::string& counter) {
    CounterMaximum(ns, limit, counter);
    Query q(db_,
            "SELECT count, created_at, updated_at FROM counters "
            "WHERE user_id = ? AND namespace = ? AND limit_name = ? AND counter_name = ?");
    q.Bind(userId).Bind(ns).Bind(limit).Bind(counter);
    if (!q.Next()) Refuse(ErrorKind::NotFound, "counter not found", "counterName", ns + "/" + limit + "/" + counter);
    return Counter{limit, counter, q.Int(0), q.Int(1), q.Int(2)};
}

// created_at is set by the insert and left out of the update, so it keeps the time of the first
// store.
void Ledger::StoreCounter(const std::string& userId, const std::string& ns, const std::string& limit,
                          const std::string& counter, int64_t count) {
    Query q(db_,
            "INSERT INTO counters(user_id, namespace, limit_name, counter_name, count, created_at, updated_at) "
            "VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT(user_id, namespace, limit_name, counter_name) "
            "DO UPDATE SET count = excluded.count, updated_at = excluded.updated_at");
    q.Bind(userId).Bind(ns).Bind(limit).Bind(counter).Bind(count).Bind(now_).Bind(now_).Run();
}

// A value of 0 is accepted and, within the maximum, creates a missing row without raising the
// count.
Counter Ledger::CountUp(const std::string& userId, const std::string& ns, const std::string& limit,
                        const std::string& counter, int64_t value, int64_t maxValue) {
    const int64_t serviceMax = CounterMaximum(ns, limit, counter);
    CheckCount(value, "countUpValue", 0);
    if (maxValue < 0)
        Refuse(ErrorKind::BadRequest, "maximum must not be negative", "maxValue", std::to_string(maxValue));
    // With a caller's maximum of 5, a service maximum of 10 and 4 counted, adding 1 passes; adding
    // 2 is refused whole, not cut to fit.
    const int64_t maximum = std::min(maxValue, serviceMax);
    int64_t current = 0;
    {
        // No row counts as 0. The block ends this query before the same row is written.
        Query q(
            db_,
            "SELECT count FROM counters WHERE user_id = ? AND namespace = ? AND limit_name = ? AND counter_name = ?");
        q.Bind(userId).Bind(ns).Bind(limit).Bind(counter);
        if (q.Next()) current = q.Int(0);
    }
    if (current + value > maximum)
        Refuse(ErrorKind::Overflow, "counter would exceed its maximum", "maxValue",
               std::to_string(current) + " + " + std::to_string(value) + " > " + std::to_string(maximum));
    StoreCounter(userId, ns, limit, counter, current + value);
    // Takes the count from before the write, as the row no longer shows which steps were crossed.
    NoteCounter(userId, ns, limit, counter, current, current + value);
    // Read back because created_at may come from an earlier store.
    return GetCounter(userId, ns, limit, counter);
}

// For a counter without a row this stores one at 0, so a later GetCounter finds it.
Counter Ledger::ResetCounter(const std::string& userId, const std::string& ns, const std::string& limit,
                             const std::string& counter) {
    CounterMaximum(ns, limit, counter);
    int64_t current = 0;
    {
        Query q(
            db_,
            "SELECT count FROM counters WHERE user_id = ? AND namespace = ? AND limit_name = ? AND counter_name = ?");
        q.Bind(userId).Bind(ns).Bind(limit).Bind(counter);
        if (q.Next()) current = q.Int(0);
    }
    StoreCounter(userId, ns, limit, counter, 0);
    // NoteCounter takes a count below the old one as a reset. If the count was 0 already, a stored
    // earning stays as it is.
    NoteCounter(userId, ns, limit, counter, current, 0);
    return GetCounter(userId, ns, limit, counter);
}

// Without a row, stored remains false, which tells a condition seen for the first time from one
// that has reached step 0.
Ledger::Earning Ledger::LoadEarning(const std::string& userId, const GrantCondition& c) {
    Earning e;
    Query q(db_, "SELECT reached, grants FROM earnings WHERE user_id = ? AND condition = ?");
    q.Bind(userId).Bind(c.name);
    if (q.Next()) {
        e.stored = true;
        e.reached = q.Int(0);
        e.grants = q.Int(1);
    }
    return e;
}

void Ledger::StoreEarning(const std::string& userId, const GrantCondition& c, const Earning& e) {
    Query q(db_,
            "INSERT INTO earnings(user_id, condition, reached, grants, updated_at) VALUES(?, ?, ?, ?, ?) "
            "ON CONFLICT(user_id, condition) DO UPDATE SET reached = excluded.reached, "
            "grants = excluded.grants, updated_at = excluded.updated_at");
    q.Bind(userId).Bind(c.name).Bind(e.reached).Bind(e.grants).Bind(now_).Run();
}

// The old claims must go with the old earning, or Match would charge them against the new grants.
// Grants left unused are dropped too, as the number is set and not added to.
void Ledger::OpenEarning(const std::string& userId, const GrantCondition& c, Earning& e, int64_t reached) {
    Query(db_, "DELETE FROM grant_claims WHERE user_id = ? AND condition = ?").Bind(userId).Bind(c.name).Run();
    e.reached = reached;
    e.grants = c.grants;
    StoreEarning(userId, c, e);
}

void Ledger::NoteCounter(const std::string& userId, const std::string& ns, const std::string& limit,
                         const std::string& counter, int64_t before, int64_t after) {
    for (const GrantCondition* c : master_.ConditionsOn(ns, limit, counter)) {
        Earning e = LoadEarning(userId, *c);
        // First seen: what the counter held already was earned before this ledger kept count.
        if (!e.stored) e.reached = before / c->every;
        // With every = 10, counting from 8 to 35 moves the step from 0 to 3: a purchase gains 3
        // grants, another condition opens one earning of c.grants. Going on to 38 stays at step 3
        // and, with the row stored, writes nothing.
        const int64_t step = after / c->every;
        if (step > e.reached && c->IsPurchase()) {
            // Each purchase earns its own payments, beside what earlier ones left unused.
            e.grants += step - e.reached;
            e.reached = step;
            StoreEarning(userId, *c, e);
        } else if (step > e.reached) {
            // One earning per count-up however far it went: jumping ahead earns no backlog.
            OpenEarning(userId, *c, e, step);
        } else if (after < before || !e.stored) {
            // A reset: the steps can be reached again; the open earning stays open.
            e.reached = step;
            StoreEarning(userId, *c, e);
        }
    }
}

void Ledger::RollDaily(const std::string& userId) {
    // Counts whole 24-hour spans of steadyNow_. For a daily condition, reached holds this day
    // number instead of a counter step.
    const int64_t today = steadyNow_ / kMsPerDay;
    for (const auto& [name, c] : master_.grantConditions) {
        if (!c.daily) continue;
        Earning e = LoadEarning(userId, c);
        // After several days away the user gets one new earning, not one per day. A second call on
        // the same day changes nothing.
        if (!e.stored || today > e.reached) OpenEarning(userId, c, e, today);
    }
}

namespace {

// One grant to pay for: the places that may pay it, and where it is paid now (-1: nowhere).
struct Unit {
    // The row's id in grant_claims, or 0 for a claim not recorded yet.
    int64_t claimId = 0;
    std::vector<size_t> allowed;
    int at = -1;
};

// Where grants are paid: an open earning of a condition, or, of a purchase, its payments of one
// rate.
struct Place {
    std::string condition;
    // Empty for a condition that pays any rate it is named by.
    std::string rate;
    int64_t capacity = 0;
};

// Places unit `u`, moving others along where that frees a place (augmenting paths).
bool Assign(std::vector<Unit>& units, std::vector<int64_t>& load, const std::vector<Place>& places, size_t u,
            std::vector<char>& seen) {
    // Say A and B have room for one each, unit 0 may use both and sits at A, and unit 1 may use A
    // alone. Unit 1 finds A full, unit 0 is moved to B, and unit 1 takes A.
    for (size_t c : units[u].allowed) {
        if (seen[c]) continue;
        // Marked before going deeper, so one search tries a place once and the recursion ends. The
        // caller must pass a cleared seen for each new unit.
        seen[c] = 1;
        if (load[c] < places[c].capacity) {
            units[u].at = static_cast<int>(c);
            ++load[c];
            return true;
        }
        for (size_t v = 0; v < units.size(); ++v) {
            if (v == u || units[v].at != static_cast<int>(c)) continue;
            if (Assign(units, load, places, v, seen)) {
                // Unit v has left and u takes its spot, so load[c] stays the same; the extra unit
                // was counted where the chain of moves ended.
                units[u].at = static_cast<int>(c);
                return true;
            }
        }
    }
    // A failed search leaves units and load as they were.
    return false;
}

// Reads back what Joined wrote with ",". Empty pieces are skipped: "a,,b" gives a and b, and an
// empty text gives no names.
std::vector<std::string> SplitNames(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// Expects factors of 0 or more: a product too large for 64 bits becomes INT64_MAX instead of
// wrapping to a wrong capacity.
int64_t SaturatingProduct(int64_t a, int64_t b) {
    int64_t out = 0;
    return __builtin_mul_overflow(a, b, &out) ? INT64_MAX : out;
}

}  // namespace

bool Ledger::Match(const std::string& userId, const std::string& rate, const std::vector<std::string>& earnedBy,
                   int64_t count, bool record) {
    // Must come before the capacities are read, so that a new day's grants count. It can store
    // daily earnings even when record is false or the claim turns out not to fit.
    RollDaily(userId);
    std::vector<Place> places;
    for (const auto& [name, c] : master_.grantConditions) {
        const Earning e = LoadEarning(userId, c);
        if (!c.IsPurchase()) {
            places.push_back({name, "", e.grants});
            continue;
        }
        // A separate place per rate keeps grants of one rate from using up another's. Two open
        // purchases paying 3 of a rate give its place a capacity of 6.
        for (const GrantPayment& pay : c.pays)
            places.push_back({name, pay.rateName, SaturatingProduct(e.grants, pay.count)});
    }
    // Gives -1 when the condition is not in the master data, or is a purchase that does not pay
    // this rate.
    auto placeOf = [&](const std::string& condition, const std::string& rateName) -> int {
        for (size_t i = 0; i < places.size(); ++i)
            if (places[i].condition == condition && (places[i].rate.empty() || places[i].rate == rateName))
                return static_cast<int>(i);
        return -1;
    };
    // Purchases last: their payments stay until used, the others' earnings may be replaced.
    auto allowedOf = [&](const std::vector<std::string>& conditions, const std::string& rateName) {
        std::vector<size_t> out;
        for (bool purchases : {false, true})
            for (const std::string& n : conditions) {
                auto c = master_.grantConditions.find(n);
                if (c == master_.grantConditions.end() || c->second.IsPurchase() != purchases) continue;
                if (int i = placeOf(n, rateName); i >= 0) out.push_back(static_cast<size_t>(i));
            }
        return out;
    };

    // units holds the recorded claims first and the new ones after them; stored runs beside the
    // first part with the place each claim is charged to now.
    std::vector<Unit> units;
    std::vector<int> stored;
    {
        Query q(db_, "SELECT id, condition, rate, earned_by FROM grant_claims WHERE user_id = ? ORDER BY id");
        q.Bind(userId);
        while (q.Next()) {
            // Uses the claim's own rate and names, not those of the present request. Starting at
            // -1 leaves it free to move when that makes room.
            units.push_back({q.Int(0), allowedOf(SplitNames(q.Text(3)), q.Text(2)), -1});
            stored.push_back(placeOf(q.Text(1), q.Text(2)));
        }
    }
    const size_t kept = units.size();
    for (int64_t i = 0; i < count; ++i) units.push_back({0, allowedOf(earnedBy, rate), -1});
    // More than every open earning pays for together never fits.
    int64_t total = 0;
    for (const Place& p : places) total = p.capacity > INT64_MAX - total ? INT64_MAX : total + p.capacity;
    if (static_cast<int64_t>(units.size()) > total) return false;

    std::vector<int64_t> load(places.size(), 0);
    for (size_t u = 0; u < units.size(); ++u) {
        // If a unit finds no place even after moving others along, no arrangement fits them all,
        // so the first failure settles the answer whatever the order of units.
        std::vector<char> seen(places.size(), 0);
        if (!Assign(units, load, places, u, seen)) return false;
    }
    if (!record) return true;
    // Each unit has a place by now, so at is a valid index. Claims that stayed put are not
    // rewritten.
    for (size_t u = 0; u < kept; ++u)
        if (units[u].at != stored[u])
            Query(db_, "UPDATE grant_claims SET condition = ? WHERE id = ?")
                .Bind(places[static_cast<size_t>(units[u].at)].condition)
                .Bind(units[u].claimId)
                .Run();
    // The whole list of names is stored, because a later call needs it to move this claim to
    // another condition.
    for (size_t u = kept; u < units.size(); ++u)
        Query(db_, "INSERT INTO grant_claims(user_id, condition, rate, earned_by, claimed_at) VALUES(?, ?, ?, ?, ?)")
            .Bind(userId)
            .Bind(places[static_cast<size_t>(units[u].at)].condition)
            .Bind(rate)
            .Bind(Joined(earnedBy, ","))
            .Bind(now_)
            .Run();
    // Runs after the inserts, since the new claims may be the ones that complete a purchase.
    SettlePurchases(userId);
    return true;
}

void Ledger::SettlePurchases(const std::string& userId) {
    for (const auto& [name, c] : master_.grantConditions) {
        if (!c.IsPurchase()) continue;
        Earning e = LoadEarning(userId, c);
        // The purchases whose every payment is claimed: they and their claims are done with.
        int64_t done = e.grants;
        // Take 2 open purchases, each paying 3 of x and 1 of y, with 5 and 2 claimed: min(2, 5 /
        // 3, 2 / 1) = 1, so one is done. The master data keeps pay.count at 1 or more, so the
        // division holds.
        for (const GrantPayment& pay : c.pays) {
            Query q(db_, "SELECT COUNT(*) FROM grant_claims WHERE user_id = ? AND condition = ? AND rate = ?");
            q.Bind(userId).Bind(name).Bind(pay.rateName);
            done = std::min(done, q.Next() ? q.Int(0) / pay.count : 0);
        }
        if (done <= 0) continue;
        // Removes the oldest claims, in step with the grants lowered below. In the example 3 of x
        // go and one purchase remains, so the room left for x is unchanged: 6 - 5 = 3 - 2 = 1.
        for (const GrantPayment& pay : c.pays)
            Query(db_,
                  "DELETE FROM grant_claims WHERE id IN (SELECT id FROM grant_claims WHERE user_id = ? AND "
                  "condition = ? AND rate = ? ORDER BY id LIMIT ?)")
                .Bind(userId)
                .Bind(name)
                .Bind(pay.rateName)
                .Bind(done * pay.count)
                .Run();
        e.grants -= done;
        StoreEarning(userId, c, e);
    }
}

// A count below 1 gives false here, where ClaimGrant refuses it, and Match with its daily roll is
// then not run.
bool Ledger::CanClaimGrant(const std::string& userId, const std::string& rate, const std::vector<std::string>& earnedBy,
                           int64_t count) {
    return count >= 1 && Match(userId, rate, earnedBy, count, false);
}

void Ledger::ClaimGrant(const std::string& userId, const std::string& rate, const std::vector<std::string>& earnedBy,
                        int64_t count) {
    if (count < 1) Refuse(ErrorKind::BadRequest, "count out of range", "count", "at least 1");
    // Accepting and recording are one step, so repeating the call claims further grants.
    if (!Match(userId, rate, earnedBy, count, true))
        Refuse(ErrorKind::Conflict, "reward not earned, or already granted for what earned it", "earnedBy",
               Joined(earnedBy, ", "));
}

void Ledger::PushJob(const std::string& userId, const std::string& ns, const std::string& scriptId,
                     const std::string& args) {
    if (!master_.jobQueueNamespaces.count(ns))
        Refuse(ErrorKind::NotFound, "job queue namespace not found", "namespaceName", ns);
    Query q(db_, "INSERT INTO jobs(job_id, user_id, namespace, script_id, args, created_at) VALUES(?, ?, ?, ?, ?, ?)");
    q.Bind(crypto::NewUuid()).Bind(userId).Bind(ns).Bind(scriptId).Bind(args).Bind(now_).Run();
}

// Leaves the job queued: until RemoveJob deletes it, the next call returns the same one. The order
// follows the id column, not job_id.
std::optional<Job> Ledger::NextJob(const std::string& userId, const std::string& ns) {
    if (!master_.jobQueueNamespaces.count(ns))
        Refuse(ErrorKind::NotFound, "job queue namespace not found", "namespaceName", ns);
    Query q(db_, "SELECT job_id, script_id, args FROM jobs WHERE user_id = ? AND namespace = ? ORDER BY id LIMIT 1");
    q.Bind(userId).Bind(ns);
    if (!q.Next()) return std::nullopt;
    return Job{q.Text(0), q.Text(1), q.Text(2)};
}

// An id that matches no row deletes nothing and is not reported.
void Ledger::RemoveJob(const std::string& jobId) {
    Query q(db_, "DELETE FROM jobs WHERE job_id = ?");
    q.Bind(jobId).Run();
}

// Unlike NextJob, this does not check the namespace against the master data; with no rows the
// answer is false.
bool Ledger::HasJobs(const std::string& userId, const std::string& ns) {
    Query q(db_, "SELECT 1 FROM jobs WHERE user_id = ? AND namespace = ? LIMIT 1");
    q.Bind(userId).Bind(ns);
    return q.Next();
}

}  // namespace gamebackend

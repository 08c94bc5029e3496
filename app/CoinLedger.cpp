#include "app/CoinLedger.h"

#include <cstring>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TextValues.h"
#include "game/store/SaveMenager.h"

namespace app {

using game::SaveMenager;

namespace {

// The numbers after `prefix`: "N" (a start), or "N, balance B" (a movement).
bool After(const std::string& text, const char* prefix, int* amount, int& balance) {
    if (!text.starts_with(prefix)) return false;
    std::string_view rest = std::string_view(text).substr(std::strlen(prefix));
    if (!amount) return engine::ReadInt(rest, balance);
    constexpr std::string_view kBalance = ", balance ";
    const std::size_t at = rest.find(kBalance);
    return at != std::string_view::npos && engine::ReadInt(rest.substr(0, at), *amount) &&
           engine::ReadInt(rest.substr(at + kBalance.size()), balance);
}

}  // namespace

// sink_ is the last member, so the mutex and the totals exist before a line can arrive.
CoinLedger::CoinLedger()
    : sink_(engine::Log::AddSink([this](const engine::LogLine& line) { Read(line.text); })) {}

CoinLedger::~CoinLedger() { engine::Log::RemoveSink(sink_); }

// Move and Fail run under the lock taken here and must not call the getters, which would lock the
// same non-recursive mutex again.
void CoinLedger::Read(const std::string& text) {
    int amount = 0, balance = 0;
    std::lock_guard lock(mutex_);
    if (After(text, SaveMenager::kCoinsAtStart, nullptr, balance)) {
        if (!start_) start_ = balance_ = balance;
        else if (balance != balance_)
            Fail(fmt::format("a start read {} coins; payments and purchases left {}", balance,
                             balance_));
    } else if (After(text, SaveMenager::kCoinsPaid, &amount, balance)) {
        paid_ += amount;
        Move(amount, balance);
    } else if (After(text, SaveMenager::kCoinsSpent, &amount, balance)) {
        spent_ += amount;
        Move(-amount, balance);
    }
}

void CoinLedger::Move(int by, int balance) {
    // The ledger keeps its own sum, not the reported one: from 100, a purchase of 30 reported as
    // leaving 60 is a fault, and balance_ stays at 70.
    balance_ += by;
    if (balance != balance_)
        Fail(fmt::format("a movement of {} coins left {}, not {}", by, balance, balance_));
    if (balance < 0) Fail(fmt::format("the balance fell to {}", balance));
}

void CoinLedger::Fail(std::string what) {
    if (fault_.empty()) fault_ = "coins: " + std::move(what);
}

bool CoinLedger::started() const {
    std::lock_guard lock(mutex_);
    return start_.has_value();
}

int CoinLedger::expected() const {
    std::lock_guard lock(mutex_);
    return balance_;
}

int CoinLedger::atStart() const {
    std::lock_guard lock(mutex_);
    return start_.value_or(0);
}

int CoinLedger::paid() const {
    std::lock_guard lock(mutex_);
    return paid_;
}

int CoinLedger::spent() const {
    std::lock_guard lock(mutex_);
    return spent_;
}

std::string CoinLedger::fault() const {
    std::lock_guard lock(mutex_);
    return fault_;
}

}  // namespace app

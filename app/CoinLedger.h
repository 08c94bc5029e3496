// CoinLedger: follows every coin of a play through SaveMenager's log lines ("Coins at
// start", "Coins paid", "Coins spent"), for the soak's audit. The first start sets the
// balance; each payment or purchase must land on the balance it reports and never below
// zero; each later start must read the balance the play left (a lost commit shows here).
#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace app {

class CoinLedger {
public:
    // Listens to the log while it lives.
    CoinLedger();
    ~CoinLedger();
    CoinLedger(const CoinLedger&) = delete;
    CoinLedger& operator=(const CoinLedger&) = delete;

    // Reads one log line (the listener calls it; tests may too).
    void Read(const std::string& line);

    bool started() const;       // a start has read the player's balance
    int expected() const;       // the balance the play should have left
    int atStart() const;        // as the first start read it (0 before any start)
    int paid() const;           // every coin paid
    int spent() const;          // every coin spent
    std::string fault() const;  // the first fault, or empty

private:
    void Move(int by, int balance);
    void Fail(std::string what);

    mutable std::mutex mutex_;
    std::optional<int> start_;
    int balance_ = 0, paid_ = 0, spent_ = 0;
    std::string fault_;
    int sink_;
};

}  // namespace app

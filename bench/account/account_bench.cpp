// LoadProfile and SaveProfile against the real local account server on loopback, with the FTP
// connection open as after "Соедениться с сервером": what one duel start or one save costs.

#include "account/profilefiles.h"
#include "account/registration.h"
#include "account/transfer.h"
#include "testing/accountserver.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace zel {
namespace {

struct ConnectedAccount {
    ConnectedAccount() {
        server = std::make_unique<test::LocalAccountServer>(dir.Path() / "store");
        session = std::make_unique<AccountSession>(server->Settings());
        if (!ConnectServer(*session)) {
            throw std::runtime_error("cannot connect to the local account server");
        }
        session->SetAccount("Bench", "mark");
        g.Profile = StartingProfile();
        SaveProfile(g, *session);
    }
    test::TempWorkDir dir;
    std::unique_ptr<test::LocalAccountServer> server;
    std::unique_ptr<AccountSession> session;
    GameState g;
};

void BM_LoadProfile(benchmark::State& state) {
    ConnectedAccount account;
    for (auto _ : state) {
        LoadProfile(account.g, *account.session);
        benchmark::DoNotOptimize(account.g.Profile.Money);
    }
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveProfile(benchmark::State& state) {
    ConnectedAccount account;
    for (auto _ : state) {
        ++account.g.Profile.Money;
        SaveProfile(account.g, *account.session);
    }
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace zel

BENCHMARK_MAIN();

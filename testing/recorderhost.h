/*
 * Records one fixed name per host call in calls, in order, so a turn-cycle test can check the
 * exact sequence and count of calls; SendToPeer also keeps each text in sent. The optional hooks
 * run after the name is recorded, letting a test act at the moment of a deck or profile load, a
 * profile save or a send.
 */
#pragma once
// A BattleHost that records every call in order, for tests of the turn cycle.

#include "battle/gamestate.h"
#include "duel/wirehost.h"

#include <functional>
#include <string>
#include <vector>

namespace zel::test {

class RecorderHost : public WireHost<> {
  public:
    explicit RecorderHost(GameState& g) : WireHost(g) {}
    std::vector<std::string> calls;
    std::vector<std::string> sent;
    std::function<void()> onLoadDeck, onLoadProfile, onSaveProfile, onSend;

    void SendToPeer(const std::string& text) override {
        calls.push_back("SendToPeer");
        sent.push_back(text);
        if (onSend) {
            onSend();
        }
    }
    void CloseDuelLink() override { calls.push_back("CloseDuelLink"); }
    void LoadDeck() override {
        calls.push_back("LoadDeck");
        if (onLoadDeck) {
            onLoadDeck();
        }
    }
    void LoadProfile() override {
        calls.push_back("LoadProfile");
        if (onLoadProfile) {
            onLoadProfile();
        }
    }
    void SaveProfile() override {
        calls.push_back("SaveProfile");
        if (onSaveProfile) {
            onSaveProfile();
        }
    }
    void RedrawBattle() override { calls.push_back("RedrawBattle"); }
    void ShowBattleScreen() override { calls.push_back("ShowBattleScreen"); }
    void ParkBattleScreen() override { calls.push_back("ParkBattleScreen"); }
    void ShowCity() override { calls.push_back("ShowCity"); }
    void BringCityToFront() override { calls.push_back("BringCityToFront"); }
    // Visibility calls put the flag into the name, so showing and hiding are counted separately.
    void SetLeaveButtonVisible(bool visible) override { calls.push_back(visible ? "ShowLeave" : "HideLeave"); }
    void SetEndTurnButtonVisible(bool visible) override { calls.push_back(visible ? "ShowEndTurn" : "HideEndTurn"); }
    void ArenaDuelSettled() override { calls.push_back("ArenaDuelSettled"); }

    // Counts exact matches: calls of SaveProfile, RedrawBattle, SaveProfile give 2 for SaveProfile
    // and 0 for a name never recorded.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) {
            n += c == name ? 1 : 0;
        }
        return n;
    }
};

} // namespace zel::test

#pragma once
// The school: money buys points of the 18 base stats of the profile, one point per click at
// a fixed price, and "Сохранить" stores the profile.

#include "screens/roles.h"
#include "ui/form.h"

#include <array>
#include <memory>

namespace zel {

class ScreenFrame;
class TextLabel;

inline constexpr int kSchoolRows = 21;

class TForm11 : public Screen {
    Q_OBJECT
  public:
    explicit TForm11(ScreenContext& screens);
    ~TForm11() override;

    void FormCreate();
    void RefreshSchool();
    void PlusClick(int stat); // Label46Click .. Label63Click: stat 0..17 in stat order
    void Label44Click();      // "Сохранить"
    void Label43Click();      // "В город"

    std::unique_ptr<ScreenFrame> Frame;
    std::array<TextLabel*, kSchoolRows> Names{};
    std::array<TextLabel*, kSchoolRows> Values{};
    std::array<TextLabel*, 18> Pluses{}; // Label46 .. Label63
    TextLabel* Label43;                  // "В город"
    TextLabel* Label44;                  // "Сохранить"

  protected:
    void FormClose() override;
};

} // namespace zel

#pragma once
// Joins the account store to the screens: the shell's account hooks go to the transfer of
// account/, and the login and registration screens reach log-in and registration through it.

#include <QObject>

#include <memory>

namespace zel {

class AccountSession;
class ScreenSet;

class AccountWiring : public QObject {
    Q_OBJECT
public:
    explicit AccountWiring(ScreenSet& screens, QObject* parent = nullptr);
    ~AccountWiring() override;

private:
    ScreenSet& screens_;
};

} // namespace zel

#include "shell/accountwiring.h"

#include "shell/screenset.h"

namespace zel {

AccountWiring::AccountWiring(ScreenSet& screens, QObject* parent) : QObject(parent), screens_(screens) {}

AccountWiring::~AccountWiring() = default;

} // namespace zel

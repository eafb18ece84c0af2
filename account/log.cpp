/*
 * Defines the account logging category under the name "zel.account".
 */
#include "account/log.h"

Q_LOGGING_CATEGORY(lcAccount, "zel.account")

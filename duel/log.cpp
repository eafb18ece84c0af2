/*
 * Defines the lcLink logging category under the name zel.link.
 */
#include "duel/log.h"

Q_LOGGING_CATEGORY(lcLink, "zel.link")

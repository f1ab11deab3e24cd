#include "features/online/online_session.h"

#include "campaign/install.h"

void installCampaigns() {}

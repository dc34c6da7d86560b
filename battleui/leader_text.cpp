/*
 * Looks up a leader's title by nation and rank, cut to nine characters to fit the buffer.
 */
#include "battleui/leader_text.h"

#include <cstdio>

#include "shell/resources.h"

const char* rankTitleText(const LeaderRec& leader) {
    static char title[10];
    title[0] = 0;
    if (leader.rankNation < 99 && leader.rank <= 10)
        std::snprintf(title, sizeof title, "%.9s", gRankTitles[leader.rankNation][leader.rank]);
    return title;
}

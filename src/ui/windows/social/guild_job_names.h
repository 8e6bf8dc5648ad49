// The job names the guild member list shows: in the services whose job-name table is not
// written by sex, a member's job name is replaced by the name of the member's sex.
#pragma once

#include <string>

// The job name to show for a member of that job and sex (1 or 0).
std::string GuildMemberJobName(int job, int sex);

// The login, social and character windows hand the window factory their classes.
#pragma once

void RegisterSocialWindowClasses();

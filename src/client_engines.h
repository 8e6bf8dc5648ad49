// The engines the client program installs before it starts: the browser engine of the web
// browser windows and the movie decoder of the intro movie. Programs that don't call this
// run with neither (no browser window shows, no movie plays).
#pragma once

void InstallClientEngines();

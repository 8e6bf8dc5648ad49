// What the world map asks of the navigation window after it started a search for a map:
// the first result group shown and its first result selected. The navigation window
// implements it; the world map finds it with dynamic_cast.
#pragma once

class UINaviResultView {
public:
    virtual ~UINaviResultView() = default;
    virtual void ShowResultGroup(int group) = 0;
    virtual void SelectResult(int index) = 0;
};

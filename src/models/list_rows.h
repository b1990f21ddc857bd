#pragma once

#include "keyed_list_model.h"

#include <QString>

// The rows of the screens' lists. Each row type names its roles once, in
// roles(): the number a view asks for, the name its delegate declares as a
// required property, and the member the value comes from. Members outside
// roles() (the key) stay in C++.
namespace Rows {

// A title card (home rows, category grid, search results). Keyed by the title
// id, so a reload with the same titles keeps every card.
struct TitleEntry {
    enum Role { TitleId = Qt::UserRole, Name, Pic, Remarks, Actors };
    QString key;
    QString titleId;
    QString name;
    QString pic;
    QString remarks;
    QString actors;
    static constexpr auto roles()
    {
        return std::array{rowRole<&TitleEntry::titleId>(TitleId, "titleId"), rowRole<&TitleEntry::name>(Name, "name"),
                          rowRole<&TitleEntry::pic>(Pic, "pic"), rowRole<&TitleEntry::remarks>(Remarks, "remarks"),
                          rowRole<&TitleEntry::actors>(Actors, "actors")};
    }
};

// A sidebar entry, keyed by its section id.
struct Section {
    enum Role { SectionId = Qt::UserRole, Name, Icon };
    QString key;
    int sectionId = 0;
    QString name;
    QString icon;
    static constexpr auto roles()
    {
        return std::array{rowRole<&Section::sectionId>(SectionId, "sectionId"), rowRole<&Section::name>(Name, "name"),
                          rowRole<&Section::icon>(Icon, "icon")};
    }
};

// A row of the home section: its title and its titles (a list of TitleEntry).
struct HomeRow {
    enum Role { Title = Qt::UserRole, Titles };
    QString key;
    QString title;
    KeyedListModel *titles = nullptr;
    static constexpr auto roles()
    {
        return std::array{rowRole<&HomeRow::title>(Title, "title"), rowRole<&HomeRow::titles>(Titles, "titles")};
    }
};

// One choice of a filter row ("全部" first).
struct FilterChoice {
    enum Role { Label = Qt::UserRole, Value, Selected };
    QString key;
    QString label;
    QString value;
    bool selected = false;
    static constexpr auto roles()
    {
        return std::array{rowRole<&FilterChoice::label>(Label, "label"), rowRole<&FilterChoice::value>(Value, "value"),
                          rowRole<&FilterChoice::selected>(Selected, "selected")};
    }
};

// A filter row, keyed by its kind ("subType", "year", "area", "order"); its
// items are a list of its choices.
struct FilterRow {
    enum Role { Title = Qt::UserRole, Kind, Items };
    QString key;
    QString title;
    QString kind;
    QVector<FilterChoice> choices;
    KeyedListModel *items = nullptr;
    static constexpr auto roles()
    {
        return std::array{rowRole<&FilterRow::title>(Title, "title"), rowRole<&FilterRow::kind>(Kind, "kind"),
                          rowRole<&FilterRow::items>(Items, "items")};
    }
};

// A search history entry, keyed by the keyword as typed.
struct Keyword {
    enum Role { Text = Qt::UserRole };
    QString key;
    QString keyword;
    static constexpr auto roles() { return std::array{rowRole<&Keyword::keyword>(Text, "keyword")}; }
};

// A watch history tile, keyed by the title id; with the source and episode
// watched, which a tile that plays at once opens the player on.
struct HistoryTile {
    enum Role { TitleId = Qt::UserRole, Name, Pic, EpisodeName, TimeText, Progress, SourceIndex, EpisodeIndex };
    QString key;
    QString titleId;
    QString name;
    QString pic;
    QString episodeName;
    QString timeText;
    double progress = 0;
    int sourceIndex = 0;
    int episodeIndex = 0;
    static constexpr auto roles()
    {
        return std::array{rowRole<&HistoryTile::titleId>(TitleId, "titleId"),
                          rowRole<&HistoryTile::name>(Name, "name"),
                          rowRole<&HistoryTile::pic>(Pic, "pic"),
                          rowRole<&HistoryTile::episodeName>(EpisodeName, "episodeName"),
                          rowRole<&HistoryTile::timeText>(TimeText, "timeText"),
                          rowRole<&HistoryTile::progress>(Progress, "progress"),
                          rowRole<&HistoryTile::sourceIndex>(SourceIndex, "sourceIndex"),
                          rowRole<&HistoryTile::episodeIndex>(EpisodeIndex, "episodeIndex")};
    }
};

// A play source tab (detail screen, player), keyed by its position.
struct Source {
    enum Role { Label = Qt::UserRole, Name };
    QString key;
    QString label;
    QString name;
    static constexpr auto roles()
    {
        return std::array{rowRole<&Source::label>(Label, "label"), rowRole<&Source::name>(Name, "name")};
    }
};

// An episode of the chosen source, keyed by its position, so another source's
// list updates the buttons in place.
struct Episode {
    enum Role { Name = Qt::UserRole, Url };
    QString key;
    QString name;
    QString url;
    static constexpr auto roles()
    {
        return std::array{rowRole<&Episode::name>(Name, "name"), rowRole<&Episode::url>(Url, "url")};
    }
};

} // namespace Rows

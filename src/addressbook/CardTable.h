#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <map>
#include <optional>

/// The cards of one kind (contacts or groups) that the store holds, in the order they arrived,
/// found by UID. Each card remembers its file and whether it differs from that file.
template <typename Card> class CardTable
{
public:
    struct Entry
    {
        Card card;
        QString fileName; // empty: "<UID>.vcf"
        bool dirty = false;
        bool stored = false; // its file holds a version of it
    };

    Entry* find(const QString& uid)
    {
        auto it = m_arrivalByUid.constFind(uid);
        return it == m_arrivalByUid.cend() ? nullptr : &m_byArrival.at(*it);
    }
    const Entry* find(const QString& uid) const { return const_cast<CardTable*>(this)->find(uid); }
    bool contains(const QString& uid) const { return m_arrivalByUid.contains(uid); }

    /// A card that is not dirty is as its file holds it.
    Entry& insert(Card card, const QString& fileName, bool dirty)
    {
        return insert(Entry { std::move(card), fileName, dirty, !dirty });
    }
    Entry& insert(Entry entry)
    {
        const quint64 arrival = m_nextArrival++;
        m_arrivalByUid.insert(entry.card.uid, arrival);
        return m_byArrival.emplace(arrival, std::move(entry)).first->second;
    }

    bool remove(const QString& uid)
    {
        auto it = m_arrivalByUid.find(uid);
        if (it == m_arrivalByUid.end())
            return false;
        m_byArrival.erase(*it);
        m_arrivalByUid.erase(it);
        return true;
    }

    int count() const { return int(m_byArrival.size()); }

    QList<Card> cards() const
    {
        QList<Card> result;
        result.reserve(qsizetype(m_byArrival.size()));
        for (const auto& [arrival, entry] : m_byArrival)
            result.append(entry.card);
        return result;
    }

    /// How many cards a stoppable copy takes between two looks at its stop check: a look costs
    /// next to nothing, and a copy of a few hundred thousand cards takes seconds.
    static constexpr qsizetype StopCheckInterval = 256;

    /// As cards(), at most \a limit of them (-1: all), asking \a stop (if any) before the first
    /// and after every StopCheckInterval cards: nothing once it says true.
    template <typename Stop> std::optional<QList<Card>> cards(const Stop& stop, qsizetype limit) const
    {
        const qsizetype all = qsizetype(m_byArrival.size());
        const qsizetype count = limit < 0 ? all : std::min(limit, all);
        QList<Card> result;
        result.reserve(count);
        for (const auto& [arrival, entry] : m_byArrival) {
            if (result.size() == count)
                break;
            if (result.size() % StopCheckInterval == 0 && stop && stop())
                return std::nullopt;
            result.append(entry.card);
        }
        return result;
    }

    template <typename Function> void forEach(Function function)
    {
        for (auto& [arrival, entry] : m_byArrival)
            function(entry);
    }

private:
    std::map<quint64, Entry> m_byArrival;
    QHash<QString, quint64> m_arrivalByUid;
    quint64 m_nextArrival = 0;
};

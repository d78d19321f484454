#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <map>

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

// Property-set streams: a 10,000-pair set written and read in the plain and the compressed stream form.
// Reports bytes per second of the stream form.

#include "core/propertyset/SxPropertySet.h"

#include <benchmark/benchmark.h>

namespace
{
    // Uses no random values, so each call gives the same pairs and the write and read runs work on
    // equal data.
    SxPropertySet makeSet()
    {
        SxPropertySet set;

        // Keys and values like a saved layer stack: indexed keys, numbers and some text.
        for (int i = 0; i < 10000; ++i)
        {
            // The full index at the end keeps all 10,000 keys distinct, so no pair replaces
            // another; i = 100 gives "layerSetting3_100".
            const auto key = "layerSetting" + juce::String (i % 97) + "_" + juce::String (i);

            // The remainder by 3 spreads the value types evenly: 3334 floats, 3333 ints and 3333
            // strings.
            if (i % 3 == 0)
                set.setFloat (key, (float) i * 0.731f);
            else if (i % 3 == 1)
                set.setInt (key, i * 17);
            else
                set.setString (key, "Season's greetings from the layer number " + juce::String (i));
        }

        return set;
    }

    juce::MemoryBlock writeForm (const SxPropertySet& set, bool compressed)
    {
        juce::MemoryOutputStream out;

        if (compressed)
            set.writeCompressedToStream (out);
        else
            set.writeToStream (out);

        return out.getMemoryBlock();
    }

    void writeStream (benchmark::State& state, bool compressed)
    {
        const auto set = makeSet();
        size_t bytes = 0;

        for (auto _ : state)
        {
            // A new stream each time makes the growth of its buffer part of the measured cost.
            juce::MemoryOutputStream out;

            if (compressed)
                set.writeCompressedToStream (out);
            else
                set.writeToStream (out);

            // This is the size of the form being written, so the compressed run counts compressed
            // bytes. Compare the two forms by time, not by their byte rates.
            bytes = out.getDataSize();
            benchmark::DoNotOptimize (out.getData());
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes);
    }

    void readStream (benchmark::State& state, bool compressed)
    {
        // The input is built once, before timing starts.
        const auto data = writeForm (makeSet(), compressed);

        for (auto _ : state)
        {
            // Every read starts from an empty set; making and destroying that set is timed too.
            SxPropertySet set;
            // With false the stream reads directly from data without a copy, so data must outlive
            // it.
            juce::MemoryInputStream in (data, false);
            set.readFromStream (in);
            benchmark::DoNotOptimize (set.getAllProperties().size());
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) data.getSize());
    }

    void BM_PropertySetWritePlain (benchmark::State& state)       { writeStream (state, false); }
    void BM_PropertySetWriteCompressed (benchmark::State& state)  { writeStream (state, true); }
    void BM_PropertySetReadPlain (benchmark::State& state)        { readStream (state, false); }
    void BM_PropertySetReadCompressed (benchmark::State& state)   { readStream (state, true); }
}

BENCHMARK (BM_PropertySetWritePlain)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PropertySetWriteCompressed)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PropertySetReadPlain)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PropertySetReadCompressed)->Unit (benchmark::kMillisecond);

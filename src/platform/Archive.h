// Minimal archive and dump context: CObject's virtual operations name them,
// and the exported sync item overrides those operations with empty bodies.
// Nothing in the library serialises or dumps.
#pragma once

class CArchive {
public:
    virtual ~CArchive() = default;
};

class CDumpContext {
public:
    virtual ~CDumpContext() = default;
};

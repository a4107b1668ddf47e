#pragma once

// Gives a class one instance, made on first use and kept until the process ends.
template<typename T>
class Singleton
{
public:
    static T *instance()
    {
        static T *object = new T;
        return object;
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton &) = delete;
    Singleton &operator=(const Singleton &) = delete;
};

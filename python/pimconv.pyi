"""Personal-information records <-> vCard 2.1 / vCalendar 1.0 text for mobile phones."""

import datetime
import os
from typing import Any, BinaryIO, Iterable, Iterator, Literal, Mapping, Optional, Union, overload

Kind = Literal["contact", "event", "task", "memo"]
# A record member: text, a flag or code, a date (None: no date; "invalid"
# and "empty": the two non-valid statuses).
Value = Union[str, int, datetime.datetime, None]
Record = dict[str, Value]
Data = Union[str, bytes, bytearray, memoryview, os.PathLike[str], BinaryIO]
PathArg = Union[str, os.PathLike[str]]

class Error(Exception): ...

class SetupError(Error):
    option: Optional[str]
    reason: str
    def __init__(self, message: str, option: Optional[str] = ..., reason: Optional[str] = ...) -> None: ...

class RecordError(Error):
    path: str
    reason: str
    index: Optional[int]
    def __init__(
        self, message: str, path: str = ..., reason: Optional[str] = ..., index: Optional[int] = ...
    ) -> None: ...

class NotConverted(Error):
    index: int
    line: Optional[int]
    cause: str
    def __init__(self, message: str, index: int = ..., line: Optional[int] = ..., cause: Optional[str] = ...) -> None: ...

class ConversionWarning(UserWarning): ...

class Items(Iterator[Any]):
    def __iter__(self) -> "Items": ...
    def __next__(self) -> Any: ...

class Phone:
    """A phone: its model configuration, model or family, and capabilities or
    profile; tz (a tzdata name) and now (a fixed local clock) are its own.

    Threads: phones on different threads convert at once, each in its own
    model, zone and clock, and the GIL is released meanwhile. One phone is
    used by one thread at a time: threads that share one take turns."""
    def __init__(
        self,
        *,
        model: Optional[str] = None,
        family: Union[str, int, None] = None,
        config: Optional[PathArg] = None,
        devinf: Optional[PathArg] = None,
        profile: Optional[PathArg] = None,
        tz: Optional[str] = None,
        now: Union[str, datetime.datetime, None] = None,
        ordered_email: Optional[int] = None,
        max_item_bytes: int = 67108864,
    ) -> None: ...
    @property
    def model(self) -> Optional[str]: ...
    @property
    def family(self) -> str: ...
    @overload
    def read(self, data: Data, *, kind: Kind, report: Literal[False] = False, strict: bool = True) -> list[Optional[Record]]: ...
    @overload
    def read(
        self, data: Data, *, kind: Kind, report: Literal[True], strict: bool = True
    ) -> tuple[list[Optional[Record]], list[dict[str, Any]]]: ...
    def iter_read(self, data: Data, *, kind: Kind, report: bool = False, strict: bool = True) -> Items: ...
    @overload
    def write(
        self, records: Union[Mapping[str, Value], Iterable[Mapping[str, Value]]], *, kind: Kind, strict: bool = True,
        binary: Literal[False] = False
    ) -> str: ...
    @overload
    def write(
        self, records: Union[Mapping[str, Value], Iterable[Mapping[str, Value]]], *, kind: Kind, strict: bool = True,
        binary: Literal[True]
    ) -> bytes: ...
    @overload
    def check(
        self, records: Union[Mapping[str, Value], Iterable[Mapping[str, Value]]], *, kind: Kind,
        summary: Literal[False] = False
    ) -> list[dict[str, Any]]: ...
    @overload
    def check(
        self, records: Union[Mapping[str, Value], Iterable[Mapping[str, Value]]], *, kind: Kind,
        summary: Literal[True]
    ) -> tuple[list[dict[str, Any]], dict[str, int]]: ...
    def __repr__(self) -> str: ...

def models(config: Optional[PathArg] = None) -> list[dict[str, Any]]: ...
